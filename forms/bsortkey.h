#pragma once

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstring>

// The value a row sorts by in one column: a number (counts, sizes, times) or
// a text. Lists compute it once per row and sort on it, so a sort of a long
// list costs one virtual call per row, not one per comparison.
class BSortKey
{
public:
    BSortKey() = default;
    static BSortKey fromNumber(qint64 number)
    {
        BSortKey key;
        key.m_number = number;
        key.m_isNumber = true;
        return key;
    }
    static BSortKey fromText(QString text)
    {
        BSortKey key;
        key.m_text = std::move(text);
        return key;
    }

    // A text given as UTF-8 that the key only looks at, so that a list sorts
    // a million cells without making a string of each: the bytes must outlive
    // the key (a table row's cell during one sort). Plain ASCII stays a view;
    // anything else is decoded.
    static BSortKey fromUtf8(QByteArrayView utf8)
    {
        if (!isAscii(utf8))
            return fromText(QString::fromUtf8(utf8));
        BSortKey key;
        key.m_ascii = utf8;
        key.m_isAscii = true;
        return key;
    }

    // The key of a row that stays below every row without such a key, in
    // ascending and in descending order (group rows under the users of a
    // list); such rows compare among themselves by the key itself.
    static BSortKey belowOthers(BSortKey key)
    {
        key.m_below = true;
        return key;
    }

    bool isNumber() const { return m_isNumber; }
    bool isBelowOthers() const { return m_below; }
    qint64 number() const { return m_number; }
    // A text given as plain ASCII bytes (fromUtf8), kept as a view.
    bool isAsciiView() const { return m_isAscii; }
    QByteArrayView asciiView() const { return m_ascii; }
    QString text() const { return m_isAscii ? QString::fromLatin1(m_ascii) : m_text; }
    // The text of a key that is not an ASCII view, without a copy.
    QStringView textView() const { return m_text; }

    // Negative, zero or positive as left sorts before, with or after right in
    // ascending order. Numbers sort before texts; texts compare by code unit.
    static int compare(const BSortKey &left, const BSortKey &right)
    {
        if (left.m_isNumber != right.m_isNumber)
            return left.m_isNumber ? -1 : 1;
        if (left.m_isNumber)
            return (left.m_number > right.m_number) - (left.m_number < right.m_number);
        if (left.m_isAscii && right.m_isAscii)
            return compareBytes(left.m_ascii, right.m_ascii);
        if (left.m_isAscii)
            return -QStringView(right.m_text).compare(QLatin1StringView(left.m_ascii));
        if (right.m_isAscii)
            return QStringView(left.m_text).compare(QLatin1StringView(right.m_ascii));
        return left.m_text.compare(right.m_text);
    }

    // Negative, zero or positive as a sorts before, with or after b, byte by
    // byte (as code units for ASCII).
    static int compareBytes(QByteArrayView a, QByteArrayView b)
    {
        const qsizetype common = std::min(a.size(), b.size());
        if (common > 0) {
            if (const int result = std::memcmp(a.data(), b.data(), size_t(common)))
                return result;
        }
        return (a.size() > b.size()) - (a.size() < b.size());
    }

    static bool isAscii(QByteArrayView bytes)
    {
        unsigned char seen = 0;
        for (const char byte : bytes)
            seen |= static_cast<unsigned char>(byte);
        return seen < 0x80;
    }

private:
    QString m_text;
    QByteArrayView m_ascii;
    qint64 m_number = 0;
    bool m_isNumber = false;
    bool m_isAscii = false;
    bool m_below = false;
};
