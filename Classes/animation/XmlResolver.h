#pragma once
// Walks an XML document depth first and reports it to a listener: for each element its start,
// then each attribute in document order, then its children, then its end.
#include <string>
#include <string_view>

#include "animation/XmlResolverListener.h"

namespace tinyxml2 {
class XMLElement;
}

class XmlResolver {
public:
    // Elements nested deeper than this are not reported (nor their children); no animation file
    // comes near it, and it keeps a hostile file from exhausting the stack.
    static constexpr int kMaxDepth = 32;

    // Reads the packaged file named by path. False (and a log line) when it cannot be read or parsed.
    static bool loadXml(const std::string& path, XmlResolverListener* listener);
    // The same over text already in memory; name is for the log.
    static bool loadXmlText(std::string_view text, XmlResolverListener* listener, const std::string& name);

    static void resolveAttribute(const tinyxml2::XMLElement* element, XmlResolverListener* listener);

private:
    // False when some part lay too deep and was left out.
    static bool resolveElement(const tinyxml2::XMLElement* element, XmlResolverListener* listener, int depth);
};
