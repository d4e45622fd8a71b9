/*
 * Turns the compiled-in JSON files into one dictionary per table and language, and keeps the
 * merged dictionary and language that lookups use. A language is read from all the files the first
 * time its texts are asked for: a small scanner takes that language alone, and QJsonDocument takes
 * over for a file the scanner refuses. applyLanguage() merges the tables for the new language and
 * replaces the shared lookup state; a lookup made before that starts the state in Armenian. The
 * order of the file list decides which table wins when a key occurs twice.
 */
#include "i18n/tables.h"

#include "i18n/lookup_record.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QResource>

#include <algorithm>
#include <cctype>

namespace orvo::i18n {

namespace {

// The compiled-in files in lookup order (app/resources/i18n.qrc).
constexpr std::array<const char*, 13> kTableFiles{
    "01_base",     "02_navigation", "03_forms",   "04_communications", "05_assistant",
    "06_live",     "07_company",    "08_contacts", "09_media",         "10_records",
    "11_marketing", "12_automation", "website",
};

// A code's position here is the language number that indexes Table::texts and m_read, so the order
// has to agree with the hy and en constants and with the list in langCode().
constexpr std::array<const char*, kLanguageCount> kCodes{"hy", "en", "ru"};

// Collects the problems of several files in one string, a line each; a null `error` means the
// caller wants none of them.
void appendError(QString* error, const QString& text)
{
    if (!error)
        return;
    if (!error->isEmpty())
        error->append(QLatin1Char('\n'));
    error->append(text);
}

QByteArray fileBytes(const QString& name, QString* error)
{
    // The files are stored uncompressed, so this is a view of the compiled-in bytes, not a copy.
    const QResource resource(QStringLiteral(":/i18n/%1.json").arg(name));
    // An unknown name gives null bytes, reported here; parsing those bytes then fails as well and
    // adds a message of its own.
    const QByteArray bytes = resource.isValid() ? resource.uncompressedData() : QByteArray();
    if (bytes.isNull())
        appendError(error, QStringLiteral("%1: cannot be read").arg(name));
    return bytes;
}

bool parseDocument(QByteArrayView json, const QString& name, QJsonObject& root, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        appendError(error, QStringLiteral("%1: %2 at offset %3")
                               .arg(name, parseError.errorString())
                               .arg(parseError.offset));
        return false;
    }
    // `root` is written on success alone, so after a failure the caller still has the object it
    // passed in.
    root = doc.object();
    return true;
}

void reportMissing(QString* error, const QString& name, const QString& key, int lang)
{
    // One arg() call fills all three places in a single pass, so a percent sign with a digit
    // inside a key is not taken for a place to fill.
    appendError(error, QStringLiteral("%1: %2 has no %3 text").arg(name, key, QLatin1String(kCodes[lang])));
}

// A text that is missing or not a string is left out: the lookup then falls back to English and
// to the key, as for any key a language lacks.
void addTexts(const QJsonObject& root, int lang, const QString& name, Dict& dict, QString* error)
{
    dict.reserve(root.size());
    const QLatin1StringView code(kCodes[lang]);
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        // toObject() gives an empty object for a value of another type, so such an entry is
        // reported as missing like one that lacks the language.
        const QJsonValue text = it.value().toObject().value(code);
        if (text.isString())
            dict.insert(it.key(), text.toString());
        else
            reportMissing(error, name, it.key(), lang);
    }
}

// A file that cannot be parsed still gives a table with its name and no texts, which keeps the
// tables after it at their index.
Table parseTable(const QString& name, QString* error)
{
    Table table;
    table.name = name;
    QJsonObject root;
    if (!parseDocument(fileBytes(name, error), name, root, error))
        return table;
    for (int lang = 0; lang < kLanguageCount; ++lang)
        addTexts(root, lang, name, table.texts[lang], error);
    return table;
}

// Reads the texts of one language from a file in the tables' own form, an object of keys each
// holding an object of language codes and string texts, without building the rest. Anything
// else makes read() return false, and the file is read by QJsonDocument instead.
class LanguageScanner {
public:
    // Keeps pointers into `json` and `code` without copying, so both must outlive the scanner. The
    // position is never set back, so one scanner serves one read().
    LanguageScanner(QByteArrayView json, QLatin1StringView code)
        : m_p(json.data()), m_end(json.data() + json.size()), m_code(code)
    {
    }

    // `missing` gets the keys that have no text in the language.
    bool read(Dict& dict, QStringList& missing)
    {
        skipSpace();
        const bool read = take('{') && members([&] {
            QString key;
            return string(&key) && colon() && entry(key, dict, missing);
        });
        // Nothing but white space may follow the closing brace. On false, `dict` may already hold
        // the entries read before the failure; readLanguage() clears it.
        skipSpace();
        return read && m_p == m_end;
    }

private:
    // The members of an object whose '{' was just taken, each read by `member`, up to its '}'.
    template <typename Member>
    bool members(const Member& member)
    {
        skipSpace();
        if (take('}'))
            return true;
        for (;;) {
            if (!member())
                return false;
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            // A member has to follow a comma: after a trailing one, string() meets '}' instead of
            // a quote and the read fails.
            skipSpace();
        }
    }

    bool entry(const QString& key, Dict& dict, QStringList& missing)
    {
        bool found = false;
        const bool read = take('{') && members([&] {
            // The code's text starts after its opening quote, and string() stops just past the
            // closing one, so the length is m_p - 1 - code: for "hy" in quotes, 4 bytes read, that
            // gives 2.
            const char* code = m_p + 1;
            if (!string(nullptr))
                return false;
            // A code written with escapes is not the form this reads.
            const QByteArrayView raw(code, m_p - 1 - code);
            if (raw.contains('\\') || !colon())
                return false;
            // Texts of the other languages are stepped over without being decoded. One that is not
            // a string fails the whole read.
            if (raw != QByteArrayView(m_code.data(), m_code.size()))
                return string(nullptr);
            QString text;
            if (!string(&text))
                return false;
            dict.insert(key, text);
            found = true;
            return true;
        });
        // An entry with no text in this language is still well formed, so its key is listed and
        // the scan goes on.
        if (read && !found)
            missing.append(key);
        return read;
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // Moves on only when the character matches, so members() can try '}' and then ',' at the same
    // place.
    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    bool colon()
    {
        skipSpace();
        if (!take(':'))
            return false;
        skipSpace();
        return true;
    }

    // A JSON string at the current position, decoded into `out` unless it is null (skipped).
    bool string(QString* out)
    {
        if (!take('"'))
            return false;
        // Start of the bytes not decoded yet. For a\nb written with an escape, "a" is appended at
        // the backslash, then the line break, and `piece` moves past the escape so that "b" is
        // appended at the closing quote.
        const char* piece = m_p;
        QString decoded;
        bool escaped = false;
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                if (out) {
                    // Without escapes the whole string is decoded in one go and `decoded` stays
                    // unused.
                    if (escaped) {
                        decoded.append(QString::fromUtf8(piece, m_p - piece));
                        *out = std::move(decoded);
                    } else {
                        *out = QString::fromUtf8(piece, m_p - piece);
                    }
                }
                ++m_p;
                return true;
            }
            // JSON allows no raw control characters in a string. `c` is unsigned because the bytes
            // of non-ASCII letters, 0x80 and up, could otherwise be negative and be refused here.
            if (c < 0x20)
                return false;
            if (c != '\\') {
                ++m_p;
                continue;
            }
            if (out)
                decoded.append(QString::fromUtf8(piece, m_p - piece));
            escaped = true;
            if (++m_p == m_end)
                return false;
            char16_t unit = 0;
            switch (*m_p++) {
            case '"': unit = u'"'; break;
            case '\\': unit = u'\\'; break;
            case '/': unit = u'/'; break;
            case 'b': unit = u'\b'; break;
            case 'f': unit = u'\f'; break;
            case 'n': unit = u'\n'; break;
            case 'r': unit = u'\r'; break;
            case 't': unit = u'\t'; break;
            case 'u':
            {
                if (m_end - m_p < 4)
                    return false;
                const QByteArrayView hex(m_p, 4);
                // toUShort() below is not asked whether it succeeded and gives 0 on failure, so
                // the digits are checked first; otherwise a bad escape would put a null character
                // into the text.
                if (!std::all_of(hex.begin(), hex.end(), [](char digit) { return std::isxdigit(static_cast<unsigned char>(digit)) != 0; }))
                    return false;
                // One UTF-16 unit: 0041 gives "A". A character outside the basic plane comes as
                // two escapes, whose units are appended in turn and form the surrogate pair.
                unit = hex.toUShort(nullptr, 16);
                m_p += 4;
                break;
            }
            default:
                return false;
            }
            if (out)
                decoded.append(QChar(unit));
            piece = m_p;
        }
        return false;
    }

    const char* m_p;
    const char* m_end;
    QLatin1StringView m_code;
};

}  // namespace

QString langCode(int lang)
{
    static const std::array<QString, kLanguageCount> codes{
        QStringLiteral("hy"), QStringLiteral("en"), QStringLiteral("ru")};
    return lang >= 0 && lang < kLanguageCount ? codes[lang] : QString();
}

// The match is exact: "EN" or "en_US" gives -1, which applyLanguage() turns into Armenian.
int langIndex(const QString& code)
{
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        if (code == QLatin1String(kCodes[lang]))
            return lang;
    }
    return -1;
}

// These tables come with their texts, so the English fallback is built at once; for the
// compiled-in set read() builds it when English arrives.
Tables::Tables(QList<Table> tables) : m_tables(std::move(tables))
{
    buildEnglishFallback();
}

void Tables::buildEnglishFallback() const
{
    m_englishFallback.clear();
    const int merged = std::min<int>(kMergedCount, m_tables.size());
    for (int i = 0; i < merged; ++i) {
        const Dict& english = m_tables[i].texts[en];
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            // The first table that has a key wins here, whereas in merged() a later table replaces
            // an earlier one's text.
            if (!m_englishFallback.contains(it.key()))
                m_englishFallback.insert(it.key(), it.value());
        }
    }
}

const Tables& Tables::instance()
{
    static const Tables tables = compiledIn();
    return tables;
}

// Sets up names without reading any file: clearing the flags makes the first request for each
// language read it.
Tables Tables::compiledIn()
{
    Tables tables;
    tables.m_tables.reserve(int(kTableFiles.size()));
    for (const char* name : kTableFiles)
        tables.m_tables.append(Table{QString::fromLatin1(name), {}});
    tables.m_read.fill(false);
    return tables;
}

// Parses all the files in all languages at once and gathers their problems in `error`, unlike
// compiledIn(), which leaves the reading to read().
Tables Tables::load(QString* error)
{
    QList<Table> tables;
    tables.reserve(int(kTableFiles.size()));
    for (const char* name : kTableFiles)
        tables.append(parseTable(QString::fromLatin1(name), error));
    return Tables(std::move(tables));
}

bool Tables::hasRead(int lang) const
{
    return lang >= 0 && lang < kLanguageCount && m_read[lang];
}

void Tables::read(int lang) const
{
    if (lang < 0 || lang >= kLanguageCount || m_read[lang])
        return;
    // Set before the files are read and kept if one fails, so a broken file is warned about once
    // and not read again at each lookup.
    m_read[lang] = true;
    QString error;
    for (Table& table : m_tables)
        table.texts[lang] = detail::readLanguage(fileBytes(table.name, &error), lang, table.name, &error);
    if (lang == en)
        buildEnglishFallback();
    if (!error.isEmpty())
        qWarning("Translation tables: %s", qPrintable(error));
}

const QList<Table>& Tables::all() const
{
    // Brings in all languages, so a caller that needs a single one is cheaper served by texts().
    for (int lang = 0; lang < kLanguageCount; ++lang)
        read(lang);
    return m_tables;
}

const Table& Tables::table(int number) const
{
    // Numbers start at 1, so table 1 is index 0. The website table has no number here and is
    // reached through website().
    if (number < 1 || number > kMergedCount || number > m_tables.size())
        return m_empty;
    return all()[number - 1];
}

const Table& Tables::website() const
{
    return m_tables.size() > kMergedCount ? all()[kMergedCount] : m_empty;
}

const Dict& Tables::texts(int index, int lang) const
{
    // An index or language out of range gives a dictionary from m_empty, so callers can search the
    // result without a check of their own.
    if (index < 0 || index >= m_tables.size() || lang < 0 || lang >= kLanguageCount)
        return m_empty.texts[en];
    read(lang);
    return m_tables[index].texts[lang];
}

const Dict& Tables::englishFallback() const
{
    read(en);
    return m_englishFallback;
}

Dict Tables::merged(int lang) const
{
    if (lang < 0 || lang >= kLanguageCount || m_tables.isEmpty())
        return {};
    read(lang);
    const int merged = std::min<int>(kMergedCount, m_tables.size());
    qsizetype total = 0;
    for (int i = 0; i < merged; ++i)
        total += m_tables[i].texts[lang].size();
    // Starts from a copy of the first table; the inserts below overwrite, so a key in tables 2 and
    // 5 ends with the text of table 5. `total` counts such a key twice and is an upper bound.
    Dict dict = m_tables.first().texts[lang];
    dict.reserve(total);
    for (int i = 1; i < merged; ++i) {
        const Dict& texts = m_tables[i].texts[lang];
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            dict.insert(it.key(), it.value());
    }
    return dict;
}

namespace detail {

Dict readLanguage(QByteArrayView json, int lang, const QString& name, QString* error)
{
    Dict dict;
    if (lang < 0 || lang >= kLanguageCount)
        return dict;
    // Held back until the scan has succeeded: after a failed one addTexts() reports the missing
    // texts itself, and they would appear twice.
    QStringList missing;
    // QJsonDocument refuses a file that is not UTF-8; the scanner must not read one either.
    if (json.isValidUtf8() && LanguageScanner(json, QLatin1StringView(kCodes[lang])).read(dict, missing)) {
        for (const QString& key : std::as_const(missing))
            reportMissing(error, name, key, lang);
        return dict;
    }
    // Drops what the scanner inserted before it gave up, so the result comes from one reader
    // alone.
    dict.clear();
    QJsonObject root;
    if (parseDocument(json, name, root, error))
        addTexts(root, lang, name, dict, error);
    return dict;
}

namespace {

std::optional<Tables>& testTables()
{
    static std::optional<Tables> tables;
    return tables;
}

// The bare state, possibly not ready; readers go through state(), which fills it first.
LookupState& stateStorage()
{
    static LookupState s;
    return s;
}

}  // namespace

const Tables& tables()
{
    const auto& override = testTables();
    return override ? *override : Tables::instance();
}

LookupState& state()
{
    LookupState& s = stateStorage();
    if (!s.ready) {
        // Before a language is applied the dictionary is table 1's Armenian texts alone.
        s.dict = tables().texts(0, hy);
        s.lang = hy;
        s.ready = true;
    }
    return s;
}

QString applyLanguage(const QString& code)
{
    int lang = langIndex(code);
    if (lang < 0)
        lang = hy;
    // Not state(): its Armenian start would read a language nobody asked for.
    LookupState& s = stateStorage();
    // Done before any lookup in the new language, whose texts would otherwise be filed under the
    // old one. Applying the same language again leaves the record alone, so the texts of the
    // language before it can still be found.
    if (s.ready && s.lang != lang)
        turnLookupRecord();
    s.dict = tables().merged(lang);
    s.lang = lang;
    s.ready = true;
    // The code in effect, which differs from the one passed in when that is unknown: "de" returns
    // "hy".
    return langCode(lang);
}

void resetLookupState()
{
    // The old dictionary and language stay in place but unused, since state() and applyLanguage()
    // both overwrite them before setting `ready` again.
    stateStorage().ready = false;
    clearLookupRecord();
}

int currentLang()
{
    return state().lang;
}

void installTablesForTesting(std::optional<Tables> tables)
{
    testTables() = std::move(tables);
    // The state holds a dictionary taken from the earlier tables, so it has to be filled anew.
    // Passing no tables goes back to the compiled-in ones.
    resetLookupState();
}

}  // namespace detail

}  // namespace orvo::i18n
