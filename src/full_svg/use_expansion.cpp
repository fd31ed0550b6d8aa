#include "full_svg/use_expansion.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "full_svg/element_index.h"

namespace korvane {

namespace {

// A basic shape counts as this many points: its corners, or the few points a curve starts from.
constexpr double kBasicShapePoints = 4;

const char* UseReference(const TiXmlElement& element) {
  return element.ValueStr() == "use" ? HrefOf(element) : nullptr;
}

// The numbers in a list of coordinates, counted as the runs of digits and points that begin
// after anything else; an estimate that never needs the list to be well formed.
double NumbersIn(const char* text) {
  if (text == nullptr) return 0;
  double count = 0;
  bool inNumber = false;
  for (const char* c = text; *c != '\0'; ++c) {
    const bool numeric = (*c >= '0' && *c <= '9') || *c == '.';
    const bool exponent = inNumber && (*c == 'e' || *c == 'E' || *c == '+' || *c == '-');
    if (numeric && !inNumber) ++count;
    inNumber = numeric || (exponent && inNumber);
  }
  return count;
}

double OwnPoints(const TiXmlElement& element) {
  const std::string& name = element.ValueStr();
  if (name == "path") return NumbersIn(element.Attribute("d")) / 2 + 1;
  if (name == "polygon" || name == "polyline") return NumbersIn(element.Attribute("points")) / 2;
  if (name == "rect" || name == "circle" || name == "ellipse" || name == "line")
    return kBasicShapePoints;
  return 0;
}

// The document's elements as a graph: every element points to its children, a use also to the
// element it refers to. Stored as one list of edges with each node's first edge.
struct ReferenceGraph {
  std::vector<const TiXmlElement*> nodes;
  std::vector<std::size_t> firstEdge;  // nodes.size() + 1 entries
  std::vector<std::size_t> edges;
  // The node a use refers to, or kNone.
  std::vector<std::size_t> target;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

ReferenceGraph BuildGraph(const TiXmlElement& root, const ElementIndex& index) {
  ReferenceGraph graph;
  std::unordered_map<const TiXmlElement*, std::size_t> numbers;
  std::vector<const TiXmlElement*> pending = {&root};
  std::vector<const TiXmlElement*> children;
  while (!pending.empty()) {
    const TiXmlElement* element = pending.back();
    pending.pop_back();
    numbers.emplace(element, graph.nodes.size());
    graph.nodes.push_back(element);
    children.clear();
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      children.push_back(child);
    // Last first, so that they come off the stack in document order.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  graph.target.assign(graph.nodes.size(), ReferenceGraph::kNone);
  graph.firstEdge.reserve(graph.nodes.size() + 1);
  for (std::size_t node = 0; node < graph.nodes.size(); ++node) {
    const TiXmlElement& element = *graph.nodes[node];
    graph.firstEdge.push_back(graph.edges.size());
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      graph.edges.push_back(numbers.at(child));
    if (const char* reference = UseReference(element)) {
      const TiXmlElement* referenced = index.Find(reference);
      if (referenced != nullptr) {
        graph.target[node] = numbers.at(referenced);
        graph.edges.push_back(graph.target[node]);
      }
    }
  }
  graph.firstEdge.push_back(graph.edges.size());
  return graph;
}

// The uses on a cycle of the graph: every cycle passes through a use, since the children alone
// form a tree. Tarjan's strongly connected components, with a stack of its own.
std::vector<bool> FindCircularUses(const ReferenceGraph& graph) {
  constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
  const std::size_t count = graph.nodes.size();
  std::vector<std::size_t> order(count, kUnvisited), lowest(count, 0), stackPosition(count, 0);
  std::vector<bool> onStack(count, false), circular(count, false);
  std::vector<std::size_t> component;
  struct Frame {
    std::size_t node, nextEdge;
  };
  std::vector<Frame> calls;
  std::size_t visited = 0;
  const auto enter = [&](std::size_t node) {
    order[node] = lowest[node] = visited++;
    stackPosition[node] = component.size();
    component.push_back(node);
    onStack[node] = true;
    calls.push_back({node, graph.firstEdge[node]});
  };
  enter(0);
  while (!calls.empty()) {
    Frame& frame = calls.back();
    const std::size_t node = frame.node;
    if (frame.nextEdge < graph.firstEdge[node + 1]) {
      const std::size_t next = graph.edges[frame.nextEdge++];
      if (order[next] == kUnvisited)
        enter(next);
      else if (onStack[next])
        lowest[node] = std::min(lowest[node], order[next]);
      continue;
    }
    calls.pop_back();
    if (!calls.empty())
      lowest[calls.back().node] = std::min(lowest[calls.back().node], lowest[node]);
    if (lowest[node] != order[node]) continue;
    const auto start = component.begin() + static_cast<std::ptrdiff_t>(stackPosition[node]);
    const bool cycle = component.end() - start > 1 || graph.target[node] == node;
    for (auto member = start; member != component.end(); ++member) {
      onStack[*member] = false;
      if (cycle && graph.target[*member] != ReferenceGraph::kNone) circular[*member] = true;
    }
    component.erase(start, component.end());
  }
  return circular;
}

struct NodeMeasure {
  // As drawn where it stands (nothing for a container drawn only by reference), and as a use
  // draws it (a symbol's content too).
  double elements = 0, points = 0, nesting = 0;
  double referencedElements = 0, referencedPoints = 0, referencedNesting = 0;
  double ownElements = 0, ownPoints = 0;
};

}  // namespace

bool IsDrawnOnlyByReference(const std::string& elementName) {
  // Asked of every element the walk meets: views compare lengths before any character.
  static constexpr std::string_view kNames[] = {
      "defs",           "symbol",         "clipPath", "mask",   "pattern", "marker", "filter",
      "linearGradient", "radialGradient", "style",    "script", "title",   "desc",   "metadata"};
  return std::find(std::begin(kNames), std::end(kNames), std::string_view(elementName)) !=
         std::end(kNames);
}

UseExpansion MeasureUseExpansion(const TiXmlElement& root, const ElementIndex& index) {
  const ReferenceGraph graph = BuildGraph(root, index);
  const std::vector<bool> circular = FindCircularUses(graph);
  UseExpansion expansion;
  for (std::size_t node = 0; node < graph.nodes.size(); ++node)
    if (circular[node]) expansion.circularUses.insert(graph.nodes[node]);

  // Each node measured once after everything it draws, the circular uses drawing nothing:
  // without them the graph has no cycle, so a shared element costs one visit however often
  // it is used.
  // Points matter only as what uses add to the document's own; without a use that draws
  // anything they add none, and a map's long path data need not be counted.
  const bool anyUse = std::any_of(graph.target.begin(), graph.target.end(), [](std::size_t target) {
    return target != ReferenceGraph::kNone;
  });
  std::vector<NodeMeasure> measures(graph.nodes.size());
  std::vector<char> state(graph.nodes.size(), 0);  // 0 new, 1 entered, 2 measured
  std::vector<std::size_t> pending = {0};
  while (!pending.empty()) {
    const std::size_t node = pending.back();
    const TiXmlElement& element = *graph.nodes[node];
    const bool use = graph.target[node] != ReferenceGraph::kNone && !circular[node];
    if (state[node] == 0) {
      state[node] = 1;
      for (std::size_t edge = graph.firstEdge[node]; edge < graph.firstEdge[node + 1]; ++edge) {
        const std::size_t next = graph.edges[edge];
        const bool drawnEdge = use ? next == graph.target[node] : element.ValueStr() != "use";
        if (drawnEdge && state[next] == 0) pending.push_back(next);
      }
      continue;
    }
    pending.pop_back();
    if (state[node] == 2) continue;
    state[node] = 2;
    NodeMeasure& measure = measures[node];
    if (element.ValueStr() == "use") {
      measure.elements = measure.ownElements = 1;
      if (use) {
        const NodeMeasure& target = measures[graph.target[node]];
        measure.elements += target.referencedElements;
        measure.points = target.referencedPoints;
        measure.nesting = 1 + target.referencedNesting;
      }
      measure.referencedElements = measure.elements;
      measure.referencedPoints = measure.points;
      measure.referencedNesting = measure.nesting;
    } else {
      double elements = 1, points = anyUse ? OwnPoints(element) : 0, nesting = 0;
      double ownElements = 1, ownPoints = points;
      for (std::size_t edge = graph.firstEdge[node]; edge < graph.firstEdge[node + 1]; ++edge) {
        const NodeMeasure& child = measures[graph.edges[edge]];
        elements += child.elements;
        points += child.points;
        nesting = std::max(nesting, child.nesting);
        ownElements += child.ownElements;
        ownPoints += child.ownPoints;
      }
      // A use draws a symbol's content; any other container drawn only by reference it draws
      // as nothing.
      const bool onlyByReference = IsDrawnOnlyByReference(element.ValueStr());
      if (!onlyByReference || element.ValueStr() == "symbol") {
        measure.referencedElements = elements;
        measure.referencedPoints = points;
        measure.referencedNesting = 1 + nesting;
      }
      if (!onlyByReference) {
        measure.elements = elements;
        measure.points = points;
        measure.nesting = 1 + nesting;
        measure.ownElements = ownElements;
        measure.ownPoints = ownPoints;
      }
    }
  }
  const NodeMeasure& top = measures[0];
  expansion.drawnElements = top.referencedElements;
  expansion.drawnPoints = top.referencedPoints;
  expansion.deepestNesting = top.referencedNesting;
  expansion.ownElements = top.ownElements;
  expansion.ownPoints = top.ownPoints;
  return expansion;
}

}  // namespace korvane
