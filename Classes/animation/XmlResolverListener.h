#pragma once
// What XmlResolver reports while it walks a document, depth first.
class XmlResolverListener {
public:
    virtual void onResolveElement(const char* name) = 0;
    virtual void onResolveElementEnd(const char* name) = 0;
    virtual void onResolveAttribute(const char* name, const char* value) = 0;

protected:
    ~XmlResolverListener() = default;
};
