// The node's entries as lines of an XML property list: written to a file, or listed on the
// clipboard with their search marks.

#include "platform/Clipboard.h"
#include "platform/TextWriter.h"
#include "plist/plistDict.h"
#include "plist/plistDictText.h"

using plistText::Same;

namespace {

// A value as the dump lists it: "<" and ">" written as references, everything else ("&" too) as
// it stands.
QString DumpValue(const QString& strValue)
{
    QString strText = strValue;
    strText.replace(u'<', QStringLiteral("&lt;"));
    strText.replace(u'>', QStringLiteral("&gt;"));
    return strText;
}

}  // namespace

// Write and Dump share this walk, so both list entries in the same order, that of the keys in
// types. Each line goes to fncLine without a line ending. Child nodes are listed by recursion, one
// level deeper; blnMarks picks the dump's form with search marks.
void plistDict::ListEntries(qint32 intDepth, bool blnMarks,
                            const std::function<void(const QString&)>& fncLine)
{
    // A negative depth counts as none. The depth still grows by one per level, so a start at -1
    // leaves both the node's own entries and the first nested level without tabs.
    const QString strIndent(qMax(intDepth, 0), u'\t');
    for (int i = 0; i < types.Count(); ++i) {
        const QString& strKey = types.Key(i);
        const QString strType = types.ValueAt(i).toString();
        // Array elements carry no key in a property list; their order alone gives the position.
        if (!isArray) {
            // The dump lists the key as it stands; the writer escapes it.
            fncLine(strIndent + QStringLiteral("<key>") +
                    (blnMarks ? strKey : BracketsToCode(strKey)) + QStringLiteral("</key>"));
            if (blnMarks) {
                // Being in searched is what counts, not the value held there: setters enter keys
                // with the value false, and these are listed as searched.
                fncLine(strIndent + (searched.HasKey(strKey) ? QStringLiteral("<search/>")
                                                             : QStringLiteral("<nosearch/>")));
            }
        }
        if (plistText::IsContainer(strType)) {
            const QString strName = Same(strType, QLatin1String("dict")) ? QStringLiteral("dict")
                                                                         : QStringLiteral("array");
            // Every child registered under the key (a file may name two alike).
            for (qsizetype j = 1; j < childrenNames.size(); ++j) {
                if (!Same(childrenNames.at(j), strKey)) {
                    continue;
                }
                plistDict& objChild = *children.at(static_cast<size_t>(j));
                // An empty node becomes a single self-closing element, with no recursion.
                if (objChild.count() < 1) {
                    fncLine(strIndent + u'<' + strName + QStringLiteral("/>"));
                    continue;
                }
                fncLine(strIndent + u'<' + strName + u'>');
                objChild.ListEntries(intDepth + 1, blnMarks, fncLine);
                fncLine(strIndent + QStringLiteral("</") + strName + u'>');
            }
            continue;
        }
        const QString strStored = values.Value(strKey).toString();
        // The dump leaves "&" as it is, while the writer passes the text through BracketsToCode.
        const QString strValue = blnMarks ? DumpValue(strStored) : BracketsToCode(strStored);
        if (Same(strType, QLatin1String("data"))) {
            fncLine(strIndent + QStringLiteral("<data>"));
            // The value is passed on as one text, so if it holds line breaks, only its first line
            // gets the indent.
            fncLine(strIndent + strValue);
            fncLine(strIndent + QStringLiteral("</data>"));
        } else if (Same(strType, QLatin1String("boolean"))) {
            // Any stored text other than "true", letter case ignored, is listed as false.
            fncLine(strIndent + (Same(strValue, QLatin1String("true"))
                                     ? QStringLiteral("<true/>")
                                     : QStringLiteral("<false/>")));
        } else {
            // The stored type name itself serves as the element name, so its spelling reaches the
            // output unchanged.
            fncLine(strIndent + u'<' + strType + u'>' + strValue + QStringLiteral("</") + strType +
                    u'>');
        }
    }
}

void plistDict::Write(TextWriter& objWriter, qint32 intDepth)
{
    // Lines go to the writer as they are made; nothing is collected first.
    ListEntries(intDepth, false,
                [&objWriter](const QString& strLine) { objWriter.WriteLine(strLine); });
}

void plistDict::Dump(qint32 intDepth)
{
    QString strListing;
    // Every line ends with a carriage return, the last one included, so the next dump starts on a
    // line of its own.
    ListEntries(intDepth, true,
                [&strListing](const QString& strLine) { strListing += strLine + u'\r'; });
    // A node without entries leaves the clipboard untouched.
    if (strListing.isEmpty()) {
        return;
    }
    ClipboardSeam& objClipboard = Clipboard();
    // The listing is added behind the text already there, so the dumps of several nodes can be
    // gathered one after the other.
    objClipboard.SetText(objClipboard.Text() + strListing);
}
