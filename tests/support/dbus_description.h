#pragma once

#include <QByteArray>
#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

// An element with its attributes sorted and its element children in order, so that two
// descriptions compare equal when only attribute order and layout differ.
inline std::string CanonicalElement(const pugi::xml_node &Node)
{
    std::vector<std::string> attributes;
    for (const pugi::xml_attribute &attribute : Node.attributes())
        attributes.push_back(std::string(attribute.name()) + "=" + attribute.value());
    std::sort(attributes.begin(), attributes.end());
    std::string text = std::string("<") + Node.name();
    for (const std::string &attribute : attributes)
        text += " " + attribute;
    text += ">";
    for (const pugi::xml_node &child : Node.children())
        if (child.type() == pugi::node_element)
            text += CanonicalElement(child);
    return text + "</" + Node.name() + ">";
}

// The canonical form of one interface of a D-Bus interface description document.
inline std::string DescribedInterface(const QByteArray &Xml, const char *InterfaceName)
{
    pugi::xml_document document;
    if (!document.load_buffer(Xml.constData(), static_cast<size_t>(Xml.size())))
        return "unreadable";
    return CanonicalElement(document.child("node").find_child_by_attribute("interface", "name", InterfaceName));
}
