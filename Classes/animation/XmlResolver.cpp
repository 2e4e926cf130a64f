/*
 * Parses a whole document into memory, then walks it recursively and passes what it meets to the
 * listener. loadXml only reads the file and hands over to loadXmlText. The names and values given
 * to the listener belong to the parsed document, which dies when loadXmlText returns, so a
 * listener must copy what it keeps.
 */
#include "animation/XmlResolver.h"

#include <tinyxml2.h>

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace {
constexpr const char* kTag = "XmlResolver";
}

bool XmlResolver::loadXml(const std::string& path, XmlResolverListener* listener) {
    const engine::Data data = engine::FileUtils::getInstance()->getFileData(path);
    if (data.isNull()) {
        engine::logf(engine::LogLevel::Error, kTag, "XmlResolver::loadXml: cannot read [%s].", path.c_str());
        return false;
    }
    return loadXmlText(data.view(), listener, path);
}

bool XmlResolver::loadXmlText(std::string_view text, XmlResolverListener* listener, const std::string& name) {
    if (!listener) return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::logf(engine::LogLevel::Error, kTag, "XmlResolver::loadXml: [%s] is not well-formed XML: %s.",
                     name.c_str(), doc.ErrorStr());
        return false;
    }
    bool whole = true;
    for (const tinyxml2::XMLElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement())
        whole = resolveElement(e, listener, 1) && whole;
    if (!whole)
        engine::logf(engine::LogLevel::Warn, kTag,
                     "XmlResolver::loadXml: [%s] nests deeper than %d; the deeper part is left out.",
                     name.c_str(), kMaxDepth);
    // Leaving out the deeper part is only logged; the caller still gets true.
    return true;
}

void XmlResolver::resolveAttribute(const tinyxml2::XMLElement* element, XmlResolverListener* listener) {
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        listener->onResolveAttribute(a->Name(), a->Value());
}

bool XmlResolver::resolveElement(const tinyxml2::XMLElement* element, XmlResolverListener* listener,
                                 int depth) {
    // Top-level elements have depth 1, so 32 levels are reported and an element on level 33 is
    // dropped without a start or end call.
    if (depth > kMaxDepth) return false;
    listener->onResolveElement(element->Name());
    resolveAttribute(element, listener);
    // The recursive call stands to the left of the && below, so siblings after a cut-off element
    // are still walked.
    bool whole = true;
    for (const tinyxml2::XMLElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
        whole = resolveElement(e, listener, depth + 1) && whole;
    listener->onResolveElementEnd(element->Name());
    return whole;
}
