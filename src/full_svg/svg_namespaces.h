// Elements named by the namespace they are in, not by how their prefix is spelt: a drawing
// written with <svg:svg> or <s:rect> under a prefix bound to SVG's namespace is an ordinary
// drawing, and an element of another namespace is no SVG element whatever its local name.
#pragma once

class TiXmlDocument;

namespace korvane {

// Renames every element of the SVG namespace to its local name, and every unprefixed element
// of another default namespace to {namespace}name, which no reader knows. An element without
// any namespace in scope stays as it is: documents without xmlns are read as SVG.
void NameElementsByNamespace(TiXmlDocument& document);

}  // namespace korvane
