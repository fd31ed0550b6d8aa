// Walks the element tree below the svg element and hands shape elements to their handlers.
// Only element nodes are visited; text, CDATA and comments between them change nothing.
//
// The handlers are the costly part and depend on nothing but their element. On one thread
// the walk reads each element as it reaches it; on more, it runs in three steps: the elements
// are listed in document order, every shape element is read on all threads, and the results
// are then taken in document order exactly as the walk on one thread takes them. The shapes,
// their order and the rejection counts are the same for any number of threads.
#include <tinyxml.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/parallel_chunks.h"
#include "svg/element_kind.h"
#include "svg/element_reading.h"

namespace korvane {

namespace {

// An element the walk understands, in document order; the elements inside it follow it
// directly, up to `end`.
struct WalkNode {
  const TiXmlElement* element = nullptr;
  ElementKind kind = ElementKind::kUnknown;
  std::size_t end = 0;
};

bool IsContainer(ElementKind kind) {
  return kind == ElementKind::kGroup || kind == ElementKind::kSwitch;
}

// Lists the root and everything inside it that is reached through groups and switches;
// unknown elements are left out with everything inside them. A loop over the tree rather
// than a recursion, so that the depth of nesting costs no stack.
std::vector<WalkNode> ListElements(const TiXmlElement& root, ElementKind rootKind) {
  std::vector<WalkNode> nodes;
  nodes.push_back(WalkNode{&root, rootKind, 1});
  if (!IsContainer(rootKind)) return nodes;
  std::vector<std::size_t> open = {0};
  const TiXmlElement* child = root.FirstChildElement();
  while (!open.empty()) {
    if (child == nullptr) {
      WalkNode& container = nodes[open.back()];
      open.pop_back();
      container.end = nodes.size();
      if (!open.empty()) child = container.element->NextSiblingElement();
      continue;
    }
    const ElementKind kind = LookupElementKind(child->ValueStr());
    if (kind == ElementKind::kUnknown) {
      child = child->NextSiblingElement();
      continue;
    }
    nodes.push_back(WalkNode{child, kind, nodes.size() + 1});
    if (IsContainer(kind)) {
      open.push_back(nodes.size() - 1);
      child = child->FirstChildElement();
    } else {
      child = child->NextSiblingElement();
    }
  }
  return nodes;
}

std::vector<ElementReading> ReadShapeElements(const std::vector<WalkNode>& nodes,
                                              unsigned threads) {
  std::vector<ElementReading> readings(nodes.size());
  ForEachChunk(nodes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (!IsContainer(nodes[i].kind))
        readings[i] = ReadShapeElement(nodes[i].kind, *nodes[i].element);
    }
  });
  return readings;
}

// Which listed elements a walk from element to element reaches. A switch stops at its first
// child that produces a shape, and a child produces one exactly when some shape element
// inside it does (for a switch inside it too: its chosen child is the first such one), so
// the choice can be read off the handlers' results; the children after it are never reached.
std::vector<char> FindReached(const std::vector<WalkNode>& nodes,
                              const std::vector<ElementReading>& readings) {
  // producedBefore[i]: shape elements among the first i listed ones that produced a shape.
  std::vector<std::size_t> producedBefore(nodes.size() + 1, 0);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    producedBefore[i + 1] = producedBefore[i] + (readings[i].produced ? 1 : 0);
  std::vector<char> reached(nodes.size(), 1);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!reached[i] || nodes[i].kind != ElementKind::kSwitch) continue;
    for (std::size_t child = i + 1; child < nodes[i].end; child = nodes[child].end) {
      if (producedBefore[nodes[child].end] > producedBefore[child]) {
        std::fill(reached.begin() + nodes[child].end, reached.begin() + nodes[i].end, 0);
        break;
      }
    }
  }
  return reached;
}

// Adds the element's shape or counts why it has none; true for a shape.
bool Take(SvgLoader& drawing, ElementReading& reading) {
  if (!reading.produced) {
    ++drawing.rejections[reading.rejection];
    return false;
  }
  drawing.shapes.push_back(std::move(reading.shape));
  return true;
}

bool ReadAndTake(SvgLoader& drawing, const TiXmlElement& element, ElementKind kind) {
  ElementReading reading = ReadShapeElement(kind, element);
  return Take(drawing, reading);
}

// On one thread each element is read as the walk reaches it, while it is still in the cache,
// with nothing listed first. The recursion through groups and switches keeps little in each
// frame, so each nesting level costs only a small one.
bool WalkInOrder(SvgLoader& drawing, const TiXmlElement& element, ElementKind kind) {
  if (!IsContainer(kind)) return ReadAndTake(drawing, element, kind);
  bool producedShape = false;
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const ElementKind childKind = LookupElementKind(child->ValueStr());
    if (childKind == ElementKind::kUnknown || !WalkInOrder(drawing, *child, childKind)) continue;
    producedShape = true;
    if (kind == ElementKind::kSwitch) break;
  }
  return producedShape;
}

bool WalkOnThreads(SvgLoader& drawing, const TiXmlElement& root, ElementKind rootKind,
                   unsigned threads) {
  const std::vector<WalkNode> nodes = ListElements(root, rootKind);
  std::vector<ElementReading> readings = ReadShapeElements(nodes, threads);
  const std::vector<char> reached = FindReached(nodes, readings);
  std::size_t taken = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) taken += reached[i] && readings[i].produced;
  // A walk in batches comes here once a batch: the list grows by doubling, not batch by batch.
  const std::size_t needed = drawing.shapes.size() + taken;
  if (needed > drawing.shapes.capacity())
    drawing.shapes.reserve(std::max(needed, 2 * drawing.shapes.capacity()));
  bool producedShape = false;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (reached[i] && !IsContainer(nodes[i].kind) && Take(drawing, readings[i]))
      producedShape = true;
  }
  return producedShape;
}

bool WalkElementTree(SvgLoader& drawing, const TiXmlElement& root, ElementKind rootKind,
                     unsigned threadCount) {
  const unsigned threads = threadCount == 0 ? MachineThreadCount() : threadCount;
  return threads == 1 ? WalkInOrder(drawing, root, rootKind)
                      : WalkOnThreads(drawing, root, rootKind, threads);
}

}  // namespace

// Every child is processed, whatever the ones before it gave, so that all shapes of the group
// reach the drawing in document order.
bool SvgLoader::WalkGroup(const TiXmlElement& element, unsigned threadCount) {
  return WalkElementTree(*this, element, ElementKind::kGroup, threadCount);
}

// A switch draws only its first child that produces a shape; the children tried before it
// leave no shape, only their rejections.
bool SvgLoader::ProcessSwitch(const TiXmlElement& element, unsigned threadCount) {
  return WalkElementTree(*this, element, ElementKind::kSwitch, threadCount);
}

// An unknown element is skipped with everything inside it.
bool SvgLoader::ProcessElement(const TiXmlElement& element, unsigned threadCount) {
  const ElementKind kind = LookupElementKind(element.ValueStr());
  return kind != ElementKind::kUnknown && WalkElementTree(*this, element, kind, threadCount);
}

}  // namespace korvane
