#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QByteArray>
#include <QString>
#include <functional>

// Written pages read back as a browser reads them, with libxml2's HTML parser (tests only).
namespace HtmlReadBack {

// A text of libxml2 (UTF-8) as a QString; null for nullptr.
inline QString Text(const xmlChar* pText)
{
    return pText != nullptr ? QString::fromUtf8(reinterpret_cast<const char*>(pText)) : QString();
}

// The value of an element's attribute; null when it has none.
inline QString Attribute(xmlNode* pNode, const char* pName)
{
    xmlChar* pValue = xmlGetProp(pNode, reinterpret_cast<const xmlChar*>(pName));
    const QString strValue = Text(pValue);
    xmlFree(pValue);
    return strValue;
}

// Parses the page (a leading byte-order mark skipped) and hands every element of the tree that
// the parser built to fncVisit, in document order. The nodes live only during the call.
inline void ForEachElement(const QByteArray& bytPage, const std::function<void(xmlNode*)>& fncVisit)
{
    const QByteArray bytText = bytPage.startsWith("\xEF\xBB\xBF") ? bytPage.mid(3) : bytPage;
    htmlDocPtr pDocument =
        htmlReadMemory(bytText.constData(), static_cast<int>(bytText.size()), nullptr, "UTF-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (pDocument == nullptr) {
        return;
    }
    const std::function<void(xmlNode*)> fncWalk = [&](xmlNode* pNode) {
        for (xmlNode* pChild = pNode; pChild != nullptr; pChild = pChild->next) {
            if (pChild->type == XML_ELEMENT_NODE) {
                fncVisit(pChild);
            }
            fncWalk(pChild->children);
        }
    };
    fncWalk(xmlDocGetRootElement(pDocument));
    xmlFreeDoc(pDocument);
}

}  // namespace HtmlReadBack
