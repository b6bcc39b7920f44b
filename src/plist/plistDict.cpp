/*
 * Reads a dictionary or array of an XML property list into a tree of nodes and gives typed access
 * to the entries. Load binds a node, then ReadLevel cuts lines into tokens and fills two maps
 * under the same keys, types and values; nested containers become child nodes that read on from
 * the same reader. Scalars are kept as decoded text, which the getters convert on each call and
 * the setters produce. The typed getters store their default when the key is missing, so reading
 * can change a node. Errors are recorded in the shared document object, rootClass, where a later
 * call can clear or replace them.
 */
#include "plist/plistDict.h"

#include <QVariant>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Dialogs.h"
#include "platform/TextReader.h"
#include "plist/plistDictText.h"
#include "plist/plistDocument.h"

namespace {

using plistText::IsContainer;
using plistText::Same;

// The tokens of one line of a property list: the line cut between two adjacent tags ("><"),
// except in front of a closing tag ("></"), which stays with the token before it. One pass over
// the line: a line of millions of tags costs no more per tag than a short one.
QStringList SplitBetweenTags(const QString& strLine)
{
    QStringList clsTokens;
    const qsizetype n = strLine.size();
    qsizetype intStart = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (strLine[i] == u'>' && strLine[i + 1] == u'<' &&
            (i + 2 >= n || strLine[i + 2] != u'/')) {
            clsTokens.append(strLine.mid(intStart, i + 1 - intStart));
            intStart = i + 1;
        }
    }
    // The rest of the line is a token even when it is empty, so a blank line gives one empty
    // token. ReadLevel relies on this to keep blank lines inside a text that runs over several
    // lines.
    clsTokens.append(strLine.mid(intStart));
    return clsTokens;
}

// The number at the start of a text, after any blanks: sign, digits, decimals and exponent as far
// as they form a number; 0 when the text starts with none. Independent of the user's locale.
double TextToDouble(const QString& strText)
{
    qsizetype i = 0;
    const qsizetype n = strText.size();
    while (i < n && (strText[i] == u' ' || strText[i] == u'\t')) {
        ++i;
    }
    std::string strNumber;
    // Copies a run of ASCII digits to strNumber and returns how many there were. The test against
    // 128 is needed because isDigit also accepts the digits of other scripts, which would not
    // survive the cast to char.
    auto Digits = [&]() {
        qsizetype intCount = 0;
        while (i < n && strText[i].isDigit() && strText[i].unicode() < 128) {
            strNumber += static_cast<char>(strText[i].unicode());
            ++i;
            ++intCount;
        }
        return intCount;
    };
    // A leading plus is skipped but not copied, since std::from_chars accepts only a minus in
    // front of the number. In the exponent, further down, either sign is allowed and copied.
    if (i < n && (strText[i] == u'-' || strText[i] == u'+')) {
        if (strText[i] == u'-') {
            strNumber += '-';
        }
        ++i;
    }
    qsizetype intDigits = Digits();
    if (i < n && strText[i] == u'.') {
        const std::string strBefore = strNumber;
        strNumber += '.';
        ++i;
        const qsizetype intDecimals = Digits();
        // A point without decimals is taken back, so "12." is read as "12", while ".5" keeps its
        // point and counts one digit.
        if (intDecimals == 0) {
            strNumber = strBefore;
        }
        intDigits += intDecimals;
    }
    if (intDigits == 0) {
        return 0.0;
    }
    if (i < n && (strText[i] == u'e' || strText[i] == u'E')) {
        const std::string strMantissa = strNumber;
        const qsizetype intMark = i;
        strNumber += 'e';
        ++i;
        if (i < n && (strText[i] == u'-' || strText[i] == u'+')) {
            strNumber += static_cast<char>(strText[i].unicode());
            ++i;
        }
        // An exponent mark without digits is not part of the number: "3em" falls back to the
        // mantissa "3".
        if (Digits() == 0) {
            strNumber = strMantissa;
            i = intMark;
        }
    }
    double dblValue = 0.0;
    const auto result =
        std::from_chars(strNumber.data(), strNumber.data() + strNumber.size(), dblValue);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives the largest value of its sign, too small gives 0.
        const bool blnNegative = strNumber.front() == '-';
        const size_t intExponent = strNumber.find('e');
        const bool blnTiny = intExponent != std::string::npos &&
                             intExponent + 1 < strNumber.size() &&
                             strNumber[intExponent + 1] == '-';
        if (blnTiny) {
            return 0.0;
        }
        const double dblMax = std::numeric_limits<double>::max();
        return blnNegative ? -dblMax : dblMax;
    }
    return dblValue;
}

// A double as a 32-bit integer: truncated toward zero, held within the range, NaN as 0.
qint32 ToInt32(double dblValue)
{
    // The order matters: NaN compares false with both limits and would otherwise reach the cast,
    // which is undefined for NaN and for values out of range. Within the range the cast cuts the
    // fraction, so 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(dblValue)) {
        return 0;
    }
    if (dblValue >= static_cast<double>(std::numeric_limits<qint32>::max())) {
        return std::numeric_limits<qint32>::max();
    }
    if (dblValue <= static_cast<double>(std::numeric_limits<qint32>::min())) {
        return std::numeric_limits<qint32>::min();
    }
    return static_cast<qint32>(dblValue);
}

// A date written month/day/year: each field decimal digits and together a date of the calendar.
// The result is at midnight, local time.
std::optional<DateTime> ParseDateText(const QString& strMonth, const QString& strDay,
                                      const QString& strYear)
{
    auto Field = [](const QString& strField) -> std::optional<int> {
        // Nine digits at most, so that the largest field, 999999999, still fits an int and toInt
        // cannot overflow.
        if (strField.isEmpty() || strField.size() > 9) {
            return std::nullopt;
        }
        // Checked by hand because toInt would also accept a sign or surrounding blanks.
        for (const QChar c : strField) {
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
        }
        return strField.toInt();
    };
    const std::optional<int> intMonth = Field(strMonth);
    const std::optional<int> intDay = Field(strDay);
    const std::optional<int> intYear = Field(strYear);
    // QDate rejects days that the month does not have, such as 30 February, as well as the year 0.
    if (!intMonth || !intDay || !intYear || !QDate(*intYear, *intMonth, *intDay).isValid()) {
        return std::nullopt;
    }
    return DateTime::FromParts(*intYear, *intMonth, *intDay, 0, 0, 0);
}

// Field n (from 1) of a text split at a separator; empty when there are fewer fields.
QString NthField(const QString& strText, QChar chrSeparator, qsizetype n)
{
    // GetDate relies on the empty result for a missing field: ParseDateText refuses an empty date
    // field, while TextToDouble turns an empty time field into 0.
    const QStringList clsFields = strText.split(chrSeparator);
    return n >= 1 && n <= clsFields.size() ? clsFields.at(n - 1) : QString();
}

// How far after its "&" a character reference ends at the latest: "&#x10FFFF;" with a few leading
// zeros.
constexpr qsizetype kMaxReference = 12;

const QString kDictClose = QStringLiteral("</dict>");
const QString kArrayClose = QStringLiteral("</array>");
const QString kEmptyDict = QStringLiteral("<dict/>");

}  // namespace

plistDict::plistDict()
{
    // Position 0 of both lists is a placeholder, so the first child that AppendChild adds stands
    // at 1. The lists share their positions and must grow together.
    children.emplace_back();
    childrenNames.append(QString());
}

plistDict::~plistDict() = default;

void plistDict::Bind(const QString& strName, bool blnIsArray, plistDict* objParent,
                     plist* objDocument)
{
    // Only values and types are emptied; children, childrenNames and searched keep what they hold.
    values.Clear();
    types.Clear();
    name = strName;
    parent = objParent;
    rootClass = objDocument;
    isArray = blnIsArray;
    // ReadLevel adds one before it uses the number, so the first array element gets the key "0".
    indexOf = -1;
}

void plistDict::Load(TextReader* objReader, const QString& strName, bool blnIsArray,
                     plistDict* objParent, plist* objDocument, bool blnReadBody)
{
    Bind(strName, blnIsArray, objParent, objDocument);
    // Without a body to read, the node stays bound but empty, ready to be filled through the
    // setters.
    if (!blnReadBody || objReader == nullptr) {
        return;
    }
    // The depth is counted from the topmost parent, which has depth 0, so the nesting limit
    // applies to the whole tree and not just to the part read by this call.
    int intDepth = 0;
    for (const plistDict* objUp = parent; objUp != nullptr; objUp = objUp->parent) {
        ++intDepth;
    }
    bool blnStop = false;
    ReadLevel(*objReader, intDepth, blnStop);
}

plistDict* plistDict::AppendChild(const QString& strKey, std::unique_ptr<plistDict> objChild)
{
    // The raw pointer is taken before the move empties objChild. It stays valid while the list
    // grows, because the list moves only the owning pointers and not the nodes themselves.
    plistDict* objRaw = objChild.get();
    children.push_back(std::move(objChild));
    childrenNames.append(strKey);
    return objRaw;
}

// Reads lines until the last token of one is this level's closing tag, the reader ends or blnStop
// is set. strKey, strType and strValue carry over from token to token, since a key and its value
// usually stand on different lines. A child level goes on with the same reader and returns after
// the line that closes it, where this level resumes. blnStop is one flag shared by all levels, so
// setting it ends the whole read.
void plistDict::ReadLevel(TextReader& objReader, int intDepth, bool& blnStop)
{
    const QString& strClose = isArray ? kArrayClose : kDictClose;
    QString strToken;
    QString strKey;
    QString strType;
    QString strOpenTag;
    QString strValue;  // held already decoded
    bool blnPending = false;

    while (!blnStop && !objReader.EndOfFile() && !Same(strToken, strClose) &&
           !Same(strToken, kEmptyDict)) {
        // Array elements have no key of their own, so their position serves as one. The number
        // stands still while a value runs over several lines, which keeps all its lines under one
        // key. The line with the closing tag counts too: two elements on a line each leave indexOf
        // at 2.
        if (isArray && !blnPending) {
            ++indexOf;
            strKey = QString::number(indexOf);
        }
        const QStringList clsTokens = SplitBetweenTags(StripAll(objReader.ReadLine()));

        for (const QString& strPart : clsTokens) {
            if (blnStop) {
                break;
            }
            strToken = strPart;

            // A key: the rest of the token, less its closing tag.
            if (strToken.startsWith(QLatin1String("<key>"), Qt::CaseInsensitive)) {
                // The opening key tag has 5 characters and the closing one 6. The key is stored
                // decoded, so callers look it up by its plain text and not by its escaped form.
                QString strKeyText = strToken.mid(5);
                if (strKeyText.endsWith(QLatin1String("</key>"), Qt::CaseInsensitive)) {
                    strKeyText.chop(6);
                }
                strKey = CodeToBrackets(strKeyText);
                strToken = strKeyText;
                continue;
            }

            // This level's own closing tag: the loop's test ends the level.
            if (Same(strToken, strClose)) {
                continue;
            }

            // A line of a value that runs over several lines.
            const QString strCloseTag = QStringLiteral("</") + strOpenTag + u'>';
            // A closing tag that stands alone is let through to the element code below, which
            // stores the collected text. If the tag follows some text, the text in front of it is
            // the last piece and the value is stored here.
            if (blnPending && !Same(strToken, strCloseTag)) {
                const qsizetype intEnd = strToken.indexOf(strCloseTag, 0, Qt::CaseInsensitive);
                if (intEnd >= 0) {
                    strToken.truncate(intEnd);
                    blnPending = false;
                }
                strValue += CodeToBrackets(strToken);
                // The line breaks of a data element carry no meaning and are dropped, so its lines
                // join into one run. Other types get a carriage return after each line: "a" and
                // "b" become "a\rb\r".
                if (!Same(strOpenTag, QLatin1String("data"))) {
                    strValue += u'\r';
                }
                if (!blnPending) {
                    values.SetValue(strKey, strValue);
                }
                continue;
            }

            // An element.
            const qsizetype intGreater = strToken.indexOf(u'>');
            // Outside a pending value, a token without a tag, such as a blank line, holds nothing
            // to store.
            if (intGreater < 0) {
                continue;
            }
            QString strTag = strToken.left(intGreater);
            if (strTag.startsWith(u'<')) {
                strTag.remove(0, 1);
            }
            // A boolean carries its value in the tag's name, so type and value are both complete
            // with this one token.
            if (Same(strTag, QLatin1String("false/")) || Same(strTag, QLatin1String("true/"))) {
                strType = QStringLiteral("boolean");
                types.SetValue(strKey, strType);
                values.SetValue(strKey, Same(strTag, QLatin1String("true/"))
                                            ? QStringLiteral("true")
                                            : QStringLiteral("false"));
                continue;
            }
            // The closing tag of a value that ran over several lines, alone in its token: what was
            // collected in strValue is stored, and the pending state ends.
            if (Same(strTag, QStringLiteral("/") + strType) ||
                Same(strTag, QLatin1String("/key"))) {
                values.SetValue(strKey, strValue);
                strValue.clear();
                blnPending = false;
                continue;
            }

            const bool blnSelfClosing = strTag.endsWith(u'/');
            const QString strTypeName = blnSelfClosing ? strTag.chopped(1) : strTag;
            strType = strTypeName;
            types.SetValue(strKey, strTypeName);

            // A container gets an entry in types but none in values; its content lives in the
            // child node, filed under the same key. The child is attached before its body is read,
            // so SetError reaches the document and the parent chain is complete from the start.
            if (IsContainer(strTypeName)) {
                plistDict* objChild = AppendChild(strKey, std::make_unique<plistDict>());
                objChild->Bind(strKey, Same(strTypeName, QLatin1String("array")), this, rootClass);
                if (!blnSelfClosing) {
                    // Each level of nesting is a recursive call, so the limit bounds the use of
                    // the stack. The child that exceeds it stays in the tree, empty, and blnStop
                    // makes every level above return.
                    if (intDepth + 1 > kMaxDepth) {
                        SetError(true, QStringLiteral("Nested deeper than %1 levels at key %2")
                                           .arg(kMaxDepth)
                                           .arg(strKey));
                        blnStop = true;
                    } else {
                        objChild->ReadLevel(objReader, intDepth + 1, blnStop);
                    }
                } else if (Same(strTypeName, QLatin1String("dict"))) {
                    // So that "<dict/>" does not end this level.
                    strToken.clear();
                }
                continue;
            }

            // A scalar element: its text follows the opening tag.
            const QString strRest = strToken.mid(intGreater + 1);
            strToken = strRest;
            if (blnSelfClosing) {
                strValue.clear();
                values.SetValue(strKey, strValue);
                continue;
            }
            // The usual case, opening tag, text and closing tag in one token: an integer element
            // holding 5 leaves "5" in front of the closing tag, and that is decoded and stored at
            // once.
            const qsizetype intEnd =
                strRest.indexOf(QStringLiteral("</") + strTypeName, 0, Qt::CaseInsensitive);
            if (intEnd >= 0) {
                strValue = CodeToBrackets(strRest.left(intEnd));
                values.SetValue(strKey, strValue);
                continue;
            }
            // No closing tag yet, so the value goes on in the next lines. strOpenTag remembers
            // which closing tag ends it, and nothing is put into values until that tag is found.
            blnPending = true;
            strOpenTag = strTag;
            if (strRest.contains(u'>')) {
                strValue.clear();
            } else {
                strValue = CodeToBrackets(strRest);
                if (!Same(strTypeName, QLatin1String("data"))) {
                    strValue += u'\r';
                }
            }
        }
    }
}

QString plistDict::GetType(const QString& strKey)
{
    // A missing key gives an empty text, because Value then returns an invalid QVariant.
    return types.Value(strKey).toString();
}

QString plistDict::StripAll(const QString& strLine)
{
    // Drops tabs and other characters below 32 from the front only; a space is 32 and stays.
    // ReadLevel passes every line through here, so lines inside a longer value lose their leading
    // tabs too.
    qsizetype i = 0;
    while (i < strLine.size() && strLine[i].unicode() < 32) {
        ++i;
    }
    return strLine.mid(i);
}

QString plistDict::CodeToBrackets(const QString& strText)
{
    // Text without an ampersand, the common case, is returned as it is. Otherwise a single pass
    // runs from left to right and never looks at its own output again, so an escaped ampersand
    // followed by "lt;" decodes to the four characters "&lt;" and no further.
    if (!strText.contains(u'&')) {
        return strText;
    }
    QString strOut;
    strOut.reserve(strText.size());
    qsizetype i = 0;
    const qsizetype n = strText.size();
    while (i < n) {
        const QChar c = strText[i];
        // References are short: look for their ";" only a few characters on.
        qsizetype intSemicolon = -1;
        // The loop does not run at all unless c is an ampersand. The bound keeps the work per
        // character constant, even for a long text full of ampersands without a semicolon.
        for (qsizetype j = i + 1; c == u'&' && j < n && j <= i + kMaxReference; ++j) {
            if (strText[j] == u';') {
                intSemicolon = j;
                break;
            }
        }
        if (intSemicolon < 0) {
            strOut += c;
            ++i;
            continue;
        }
        // The text between the ampersand and the semicolon. For "&#65;" at i = 0 the semicolon is
        // at 4, the name is "#65" and the result is the letter A; "&#x41;" gives the same through
        // base 16. The five names are matched in lower case only.
        const QStringView strName = QStringView(strText).mid(i + 1, intSemicolon - i - 1);
        char32_t intCode = 0;
        if (strName == u"lt") {
            intCode = '<';
        } else if (strName == u"gt") {
            intCode = '>';
        } else if (strName == u"amp") {
            intCode = '&';
        } else if (strName == u"quot") {
            intCode = '"';
        } else if (strName == u"apos") {
            intCode = '\'';
        } else if (strName.size() >= 2 && strName[0] == u'#') {
            const bool blnHex = strName[1] == u'x' || strName[1] == u'X';
            const QStringView strDigits = strName.mid(blnHex ? 2 : 1);
            bool blnOk = !strDigits.isEmpty();
            // toUInt alone would also accept a sign or blanks, so each digit is tested first.
            // toUInt then clears blnOk when the number does not fit 32 bits.
            for (const QChar d : strDigits) {
                const bool blnDigit =
                    (d >= u'0' && d <= u'9') ||
                    (blnHex && ((d >= u'a' && d <= u'f') || (d >= u'A' && d <= u'F')));
                blnOk = blnOk && blnDigit;
            }
            const uint intValue = blnOk ? strDigits.toUInt(&blnOk, blnHex ? 16 : 10) : 0;
            // Only characters that XML text may hold: no NUL, no surrogate halves.
            if (blnOk && intValue > 0 && intValue <= 0x10FFFF &&
                !(intValue >= 0xD800 && intValue <= 0xDFFF)) {
                intCode = intValue;
            }
        }
        // Zero stands for "no known reference". The ampersand is copied and the scan moves on by
        // one character, so an unknown name such as "&foo;" comes through unchanged.
        if (intCode == 0) {
            strOut += c;
            ++i;
            continue;
        }
        // A code above 0xFFFF becomes two UTF-16 units here, which a plain QChar could not hold.
        strOut += QString::fromUcs4(&intCode, 1);
        i = intSemicolon + 1;
    }
    return strOut;
}

QString plistDict::BracketsToCode(const QString& strText)
{
    QString strOut = strText;
    // The ampersand must come first: done later, it would escape the ampersands that the other two
    // replacements have just put in.
    strOut.replace(u'&', QStringLiteral("&amp;"));
    strOut.replace(u'<', QStringLiteral("&lt;"));
    strOut.replace(u'>', QStringLiteral("&gt;"));
    return strOut;
}

void plistDict::SetError(bool blnFailed, const QString& strMessage)
{
    // A node without a document has nowhere to record errors, so they are lost silently. Callers
    // also use this method with false and an empty message to clear an earlier error.
    if (rootClass == nullptr) {
        return;
    }
    rootClass->error = blnFailed;
    rootClass->errorMessage = strMessage;
    if (blnFailed && rootClass->debug) {
        Dialogs().ShowMessage(strMessage);
    }
}

bool plistDict::Exists(const QString& strKey)
{
    // types is asked and not values, because only types knows the containers as well.
    return types.HasKey(strKey);
}

bool plistDict::TypeOK(const QString& strKey)
{
    // Refuses containers only. Whether one scalar may be read as another is left to the getters,
    // so a number stored as a string passes.
    const QString strType = types.Value(strKey).toString();
    if (IsContainer(strType)) {
        SetError(true,
                 QStringLiteral("Illegal Type: ") + strKey + QStringLiteral(" is a ") + strType);
        return false;
    }
    return true;
}

// Returns 2 for a new key, 1 for the same type and 0 for a different one. The setters that ask it
// give up on 0, so they never change the type of an existing key, and its old value stays. It
// clears the earlier error first, so afterwards the error state speaks of this call alone.
qint32 plistDict::CheckType(const QString& strKey, const QString& strTypeName)
{
    SetError(false, QString());
    if (!types.HasKey(strKey)) {
        return 2;
    }
    const QString strStored = types.Value(strKey).toString();
    if (Same(strStored, strTypeName)) {
        return 1;
    }
    SetError(true,
             QStringLiteral("Type Mismatch: ") + strKey + QStringLiteral(" is a ") + strStored);
    return 0;
}

QString plistDict::MakeTwo(qint32 intValue)
{
    // Pads one digit to two, 7 to "07", as the date format needs; meant for values from 0 up.
    if (intValue <= 9) {
        return u'0' + QString::number(intValue);
    }
    return QString::number(intValue);
}

void plistDict::StoreScalar(const QString& strKey, const QString& strTypeName,
                            const QString& strValue)
{
    // The three maps must be written together: Exists looks at types and GetValue at values. Type
    // checks are the caller's task, as this overwrites whatever the key held.
    values.SetValue(strKey, strValue);
    types.SetValue(strKey, strTypeName);
    searched.SetValue(strKey, false);
}

QString plistDict::GetValue(const QString& strKey, const QString& strDefault)
{
    // A missing key is created as a string holding the default, and then read back like an
    // existing one.
    if (!Exists(strKey)) {
        SetString(strKey, strDefault);
    }
    if (rootClass != nullptr) {
        SetError(false, QString());
    }
    if (values.HasKey(strKey)) {
        return TypeOK(strKey) ? values.Value(strKey).toString() : QString();
    }
    // Reached when a key has a type but no value, as is the case for a container that ReadLevel
    // has read.
    SetError(true, QStringLiteral("Key ") + strKey + QStringLiteral(" does not exist"));
    return {};
}

QString plistDict::GetValue(const QString& strKey)
{
    return GetValue(strKey, QString());
}

QString plistDict::GetString(const QString& strKey, const QString& strDefault)
{
    return GetValue(strKey, strDefault);
}

QString plistDict::GetString(const QString& strKey)
{
    return GetString(strKey, QString());
}

QString plistDict::GetData(const QString& strKey, const QString& strDefault)
{
    // Takes the same path as GetString, so a missing key is stored with the type string here too.
    return GetValue(strKey, strDefault);
}

QString plistDict::GetData(const QString& strKey)
{
    return GetData(strKey, QString());
}

qint32 plistDict::GetInteger(const QString& strKey, qint32 intDefault)
{
    if (!Exists(strKey)) {
        SetInteger(strKey, static_cast<double>(intDefault));
    }
    // The type tests come before GetValue, which clears the error state. A container gives 0 and a
    // date -1; since both can also be real values, only the document's error tells them apart.
    if (!TypeOK(strKey)) {
        return 0;
    }
    if (Same(types.Value(strKey).toString(), QLatin1String("date"))) {
        SetError(true, QStringLiteral("Type Mismatch: ") + strKey + QStringLiteral(" is a date"));
        return -1;
    }
    // The text is converted whatever its scalar type: "12abc" gives 12, "2.9" gives 2, and a text
    // that does not start with a number gives 0.
    return ToInt32(TextToDouble(GetValue(strKey)));
}

qint32 plistDict::GetInteger(const QString& strKey)
{
    return GetInteger(strKey, 0);
}

double plistDict::GetDouble(const QString& strKey, double dblDefault)
{
    if (!Exists(strKey)) {
        SetDouble(strKey, dblDefault);
    }
    // Follows the same rules as GetInteger, but the result keeps its fraction and is not held to
    // 32 bits.
    if (!TypeOK(strKey)) {
        return 0.0;
    }
    if (Same(types.Value(strKey).toString(), QLatin1String("date"))) {
        SetError(true, QStringLiteral("Type Mismatch: ") + strKey + QStringLiteral(" is a date"));
        return -1.0;
    }
    return TextToDouble(GetValue(strKey));
}

double plistDict::GetDouble(const QString& strKey)
{
    return GetDouble(strKey, 0.0);
}

double plistDict::GetReal(const QString& strKey, double dblDefault)
{
    return GetDouble(strKey, dblDefault);
}

double plistDict::GetReal(const QString& strKey)
{
    return GetReal(strKey, 0.0);
}

bool plistDict::GetBoolean(const QString& strKey, bool blnDefault)
{
    if (!Exists(strKey)) {
        SetBoolean(strKey, blnDefault);
    }
    const QString strType = types.Value(strKey).toString();
    // Stricter than the number getters: only an entry of type boolean is read, so the string
    // "true" is refused with false and an error.
    if (!Same(strType, QLatin1String("boolean"))) {
        SetError(true,
                 QStringLiteral("Type Mismatch: ") + strKey + QStringLiteral(" is a ") + strType);
        return false;
    }
    return Same(values.Value(strKey).toString(), QLatin1String("true"));
}

bool plistDict::GetBoolean(const QString& strKey)
{
    // Unlike the other short forms, which default to empty or 0, this one stores and returns true
    // for a missing key.
    return GetBoolean(strKey, true);
}

std::optional<DateTime> plistDict::GetDate(const QString& strKey, const DateTime& dteDefault)
{
    if (!Exists(strKey)) {
        SetDate(strKey, dteDefault);
    }
    if (!TypeOK(strKey)) {
        return std::nullopt;
    }
    const QString strValue = GetValue(strKey);
    // Splits "2024-03-05T07:08:09Z" into "2024-03-05" and "07:08:09". The Z is dropped and the
    // numbers are used as written, without a conversion between time zones, which matches how
    // SetDate writes them.
    const qsizetype intT = strValue.indexOf(u'T', 0, Qt::CaseInsensitive);
    QString strDate = strValue;
    QString strTime;
    if (intT >= 0) {
        strDate = strValue.left(intT);
        strTime = strValue.mid(intT + 1);
        if (strTime.endsWith(u'Z', Qt::CaseInsensitive)) {
            strTime.chop(1);
        }
    }
    // The text has the year first, while ParseDateText takes month, day and year, hence the fields
    // 2, 3 and 1.
    const std::optional<DateTime> dteDate = ParseDateText(
        NthField(strDate, u'-', 2), NthField(strDate, u'-', 3), NthField(strDate, u'-', 1));
    if (!dteDate) {
        SetError(true, QStringLiteral("Could not create date object from ") + strKey + u'(' +
                           strValue + u')');
        return std::nullopt;
    }
    // A date alone means midnight. A shorter time such as "07:08" is fine too: its missing seconds
    // count as 0.
    if (strTime.isEmpty()) {
        return dteDate;
    }
    // Hours, minutes and seconds beyond their range carry over, as a calendar would.
    return DateTime::FromParts(dteDate->Year(), dteDate->Month(), dteDate->Day(),
                               ToInt32(TextToDouble(NthField(strTime, u':', 1))),
                               ToInt32(TextToDouble(NthField(strTime, u':', 2))),
                               ToInt32(TextToDouble(NthField(strTime, u':', 3))));
}

std::optional<DateTime> plistDict::GetDate(const QString& strKey)
{
    return GetDate(strKey, DateTime());
}

void plistDict::SetString(const QString& strKey, const QString& strValue)
{
    if (CheckType(strKey, QStringLiteral("string")) == 0) {
        return;
    }
    StoreScalar(strKey, QStringLiteral("string"), strValue);
}

void plistDict::SetInteger(const QString& strKey, double dblValue)
{
    if (CheckType(strKey, QStringLiteral("integer")) == 0) {
        return;
    }
    // The whole number, "-" in front of a negative one; 0 for what is no number.
    const double dblWhole = std::isfinite(dblValue) ? std::round(dblValue) : 0.0;
    // Values that round to zero, such as -0.3, are written as "0", because formatting a negative
    // zero would give "-0". The format without exponent writes 1e10 as "10000000000". Halves round
    // away from zero: 2.5 becomes "3" and -2.5 becomes "-3".
    const QString strText =
        dblWhole == 0.0 ? QStringLiteral("0") : QString::number(dblWhole, 'f', 0);
    StoreScalar(strKey, QStringLiteral("integer"), strText);
}

void plistDict::SetDouble(const QString& strKey, double dblValue)
{
    if (CheckType(strKey, QStringLiteral("real")) == 0) {
        return;
    }
    StoreScalar(strKey, QStringLiteral("real"), plistText::RealText(dblValue));
}

void plistDict::SetReal(const QString& strKey, double dblValue)
{
    SetDouble(strKey, dblValue);
}

void plistDict::SetBoolean(const QString& strKey, bool blnValue)
{
    if (CheckType(strKey, QStringLiteral("boolean")) != 0) {
        StoreScalar(strKey, QStringLiteral("boolean"),
                    blnValue ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Done whether or not the value was accepted.
    indexOf = -1;
}

void plistDict::SetDate(const QString& strKey, const DateTime& dteValue)
{
    if (CheckType(strKey, QStringLiteral("date")) == 0) {
        return;
    }
    // 5 March 2024, 7:08:09 becomes "2024-03-05T07:08:09Z". The year is not padded, and the fields
    // are written just as dteValue gives them.
    const QString strText = QString::number(dteValue.Year()) + u'-' + MakeTwo(dteValue.Month()) +
                            u'-' + MakeTwo(dteValue.Day()) + u'T' + MakeTwo(dteValue.Hour()) +
                            u':' + MakeTwo(dteValue.Minute()) + u':' + MakeTwo(dteValue.Second()) +
                            u'Z';
    StoreScalar(strKey, QStringLiteral("date"), strText);
}

void plistDict::SetData(const QString& strKey, const QString& strValue)
{
    // CheckType is not used here: only a container is refused, and an entry of another scalar
    // type, such as a string, is turned into data.
    const QString strType = types.Value(strKey).toString();
    if (IsContainer(strType)) {
        SetError(true,
                 QStringLiteral("Type Mismatch: ") + strKey + QStringLiteral(" is a ") + strType);
        return;
    }
    StoreScalar(strKey, QStringLiteral("data"), strValue);
}
