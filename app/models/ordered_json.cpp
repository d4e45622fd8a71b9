/*
 * Parses JSON text into a QCborValue tree whose maps keep their keys in the order of the text,
 * where QJsonObject would sort them. Each parseOrderedJson call makes its own Reader, which
 * descends recursively: readValue picks a method by the first byte, and objects and arrays share
 * readElements. All methods move one cursor forward over the bytes and share one error text. The
 * first error ends the descent, and document then returns an Invalid value instead of a partial
 * tree.
 */
#include "models/ordered_json.h"

#include <QCborArray>
#include <QCborMap>

#include <cmath>
#include <string_view>

namespace orvo {

namespace {

// Bounds the recursion, so deeply nested input ends in an error instead of exhausting the stack.
// The outermost value has depth 0, so 513 nested brackets are accepted and the next level is
// refused.
constexpr int kMaxDepth = 512;

// Holds bare pointers into the caller's bytes and copies none of them, so the text must outlive
// the reader. A reader is good for one document, as the cursor never goes back.
class Reader {
public:
    explicit Reader(QByteArrayView text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    QCborValue document()
    {
        skipBlanks();
        QCborValue value = readValue(0);
        if (m_error.isEmpty()) {
            skipBlanks();
            if (m_p != m_end)
                fail(QStringLiteral("garbage after the value"));
        }
        // Invalid marks failure and cannot be mistaken for a JSON null, which is read as a Null
        // value.
        return m_error.isEmpty() ? value : QCborValue(QCborValue::Invalid);
    }

    const QString& error() const { return m_error; }

private:
    void fail(const QString& what)
    {
        // Keeps the first message only: callers further up may fail again while the descent
        // unwinds, and their message would hide the real cause.
        if (m_error.isEmpty())
            m_error = what;
    }

    void skipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    bool literal(const char* word, qsizetype length)
    {
        // The length is compared first, so the views never reach past the end of the input. The
        // cursor moves only on a full match.
        if (m_end - m_p < length || std::string_view(m_p, size_t(length)) != std::string_view(word, size_t(length)))
            return false;
        m_p += length;
        return true;
    }

    // Expects blanks to be skipped already. On failure it returns an undefined value, so callers
    // must look at `m_error` and not at the result.
    QCborValue readValue(int depth)
    {
        if (depth > kMaxDepth) {
            fail(QStringLiteral("nested too deeply"));
            return {};
        }
        if (m_p == m_end) {
            fail(QStringLiteral("unexpected end"));
            return {};
        }
        switch (*m_p) {
        case '{':
            return readObject(depth);
        case '[':
            return readArray(depth);
        case '"':
            return QCborValue(readString());
        case 't':
            if (literal("true", 4))
                return QCborValue(true);
            break;
        case 'f':
            if (literal("false", 5))
                return QCborValue(false);
            break;
        case 'n':
            if (literal("null", 4))
                return QCborValue(nullptr);
            break;
        default:
            if (*m_p == '-' || *m_p == '.' || (*m_p >= '0' && *m_p <= '9'))
                return readNumber();
        }
        fail(QStringLiteral("unexpected character"));
        return {};
    }

    // The elements of an object or an array after its opening bracket, each read by `element`,
    // up to the closing bracket `close`. False when the text is not such a list.
    template <typename Element>
    bool readElements(char close, Element element)
    {
        ++m_p;  // the opening bracket
        skipBlanks();
        if (m_p != m_end && *m_p == close) {
            ++m_p;
            return true;
        }
        // After a comma the loop demands another element, so "[1,]" fails: the element reader
        // meets the bracket. Each way to a false result has set `m_error` first, which `document`
        // relies on.
        while (m_error.isEmpty()) {
            skipBlanks();
            if (!element())
                break;
            skipBlanks();
            if (m_p != m_end && *m_p == ',') {
                ++m_p;
                continue;
            }
            if (m_p != m_end && *m_p == close) {
                ++m_p;
                return true;
            }
            fail(QStringLiteral("expected ',' or the closing bracket"));
        }
        return false;
    }

    QCborValue readObject(int depth)
    {
        QCborMap map;
        // One pass reads a key, the colon and the value. A failed key needs no test of its own,
        // because `m_error` is checked at the end and a later `fail` cannot replace it.
        const bool read = readElements('}', [this, &map, depth] {
            if (m_p == m_end || *m_p != '"') {
                fail(QStringLiteral("expected a key"));
                return false;
            }
            const QString key = readString();
            skipBlanks();
            if (m_p == m_end || *m_p != ':') {
                fail(QStringLiteral("expected ':'"));
                return false;
            }
            ++m_p;
            skipBlanks();
            // Only a nested value raises the depth, so siblings do not use up the limit.
            QCborValue value = readValue(depth + 1);
            // A repeated key keeps its first place and takes the last value.
            map[key] = std::move(value);
            return m_error.isEmpty();
        });
        return read ? QCborValue(map) : QCborValue();
    }

    QCborValue readArray(int depth)
    {
        QCborArray array;
        const bool read = readElements(']', [this, &array, depth] {
            QCborValue value = readValue(depth + 1);
            array.append(std::move(value));
            return m_error.isEmpty();
        });
        return read ? QCborValue(array) : QCborValue();
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        // Not a hex digit; the caller tests for a negative result.
        return -1;
    }

    QString readString()
    {
        // The cursor must stand on the opening quote, which both callers have checked.
        ++m_p;  // '"'
        QString out;
        // Plain bytes are collected as a run and decoded together, since a UTF-8 character may
        // span several bytes. Quote and backslash never occur inside such a character, so ending a
        // run there cannot split one.
        const char* run = m_p;  // start of the bytes not yet decoded
        auto flush = [&out, &run](const char* upTo) {
            if (upTo > run)
                out += QString::fromUtf8(run, upTo - run);
        };
        // Raw control characters are taken as they are, as QJsonDocument takes them.
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == '"') {
                flush(m_p);
                ++m_p;
                return out;
            }
            if (c != '\\') {
                ++m_p;
                continue;
            }
            flush(m_p);
            ++m_p;
            if (m_p == m_end)
                break;
            const char e = *m_p++;
            switch (e) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                // Checked before the four digits are read, which would otherwise go past the end
                // of the input.
                if (m_end - m_p < 4) {
                    fail(QStringLiteral("short \\u escape"));
                    return {};
                }
                char16_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int d = hexDigit(m_p[i]);
                    if (d < 0) {
                        fail(QStringLiteral("bad \\u escape"));
                        return {};
                    }
                    // Four hex digits fill exactly 16 bits: "00e9" gives 0, 0, 14, then 14 * 16 +
                    // 9 = 233.
                    unit = char16_t(unit * 16 + d);
                }
                m_p += 4;
                // Each escape adds one UTF-16 unit, so a character beyond 16 bits, written as two
                // escapes, comes together as a surrogate pair in the string.
                out += QChar(unit);
                break;
            }
            default:
                // Any other escaped character stands for itself, as QJsonDocument reads it.
                run = m_p - 1;
                continue;
            }
            run = m_p;
        }
        fail(QStringLiteral("unterminated text"));
        return {};
    }

    // Numbers are scanned and converted as QJsonDocument does it, leniencies included (".5",
    // "1."): the text was read by it before, and both must read the same values.
    QCborValue readNumber()
    {
        const char* start = m_p;
        auto digits = [this] {
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        };
        if (*m_p == '-')
            ++m_p;
        // A leading zero stands alone, so "012" reads as 0 and the remaining "12" is then refused
        // by whoever expects a comma, bracket or end.
        if (m_p != m_end && *m_p == '0')
            ++m_p;
        else
            digits();
        bool integral = true;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            const char* fraction = m_p;
            digits();
            // A point without digits leaves the number integral. For "1." the integer conversion
            // fails on the point, and the double conversion below takes over.
            integral = m_p == fraction;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            digits();
        }
        // Wraps the bytes without copying, which is fine as `text` does not leave this method.
        const QByteArray text = QByteArray::fromRawData(start, m_p - start);
        bool ok = false;
        if (integral) {
            const qlonglong whole = text.toLongLong(&ok);
            if (ok)
                return QCborValue(whole);
        }
        // Beyond 64 bits an integer becomes a double; beyond a double's range the text is refused.
        const double real = text.toDouble(&ok);
        if (!ok) {
            fail(QStringLiteral("bad number"));
            return {};
        }
        // QJsonDocument keeps a whole real that fits 64 bits as an integer; so must this, or a
        // value past 2^53 written as "9.2e18" would compare unequal to what Qt read.
        if (real >= -9223372036854775808.0 && real < 9223372036854775808.0 && real == std::trunc(real))
            return QCborValue(qint64(real));
        // What remains are fractions such as 0.5 and reals outside the 64-bit range, whose cast to
        // an integer would be undefined. "1e3" has already left as the integer 1000.
        return QCborValue(real);
    }

    const char* m_p;
    const char* m_end;
    QString m_error;
};

}  // namespace

QCborValue parseOrderedJson(QByteArrayView text, QString* error)
{
    Reader reader(text);
    QCborValue value = reader.document();
    // Written on success too, so an old message in the caller's string is cleared.
    if (error)
        *error = reader.error();
    return value;
}

}  // namespace orvo
