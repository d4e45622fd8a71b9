#include "i18n/tables.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace orvo::i18n {

namespace {

// The compiled-in files in lookup order (app/resources/i18n.qrc).
constexpr std::array<const char*, 13> kTableFiles{
    "01_base",     "02_navigation", "03_forms",   "04_communications", "05_assistant",
    "06_live",     "07_company",    "08_contacts", "09_media",         "10_records",
    "11_marketing", "12_automation", "website",
};

constexpr std::array<const char*, kLanguageCount> kCodes{"hy", "en", "ru"};

void appendError(QString* error, const QString& text)
{
    if (!error)
        return;
    if (!error->isEmpty())
        error->append(QLatin1Char('\n'));
    error->append(text);
}

Table parseTable(const QString& name, QString* error)
{
    Table table;
    table.name = name;
    QFile file(QStringLiteral(":/i18n/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        appendError(error, QStringLiteral("%1: cannot be read").arg(name));
        return table;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        appendError(error, QStringLiteral("%1: %2 at offset %3")
                               .arg(name, parseError.errorString())
                               .arg(parseError.offset));
        return table;
    }
    const QJsonObject root = doc.object();
    for (auto& dict : table.texts)
        dict.reserve(root.size());
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const QJsonValue text = entry.value(QLatin1String(kCodes[lang]));
            // A text that is missing or not a string is left out: the lookup then falls back to
            // English and to the key, as for any key a language lacks.
            if (text.isString())
                table.texts[lang].insert(it.key(), text.toString());
            else
                appendError(error, QStringLiteral("%1: %2 has no %3 text").arg(name, it.key(), QLatin1String(kCodes[lang])));
        }
    }
    return table;
}

}  // namespace

QString langCode(int lang)
{
    static const std::array<QString, kLanguageCount> codes{
        QStringLiteral("hy"), QStringLiteral("en"), QStringLiteral("ru")};
    return lang >= 0 && lang < kLanguageCount ? codes[lang] : QString();
}

int langIndex(const QString& code)
{
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        if (code == QLatin1String(kCodes[lang]))
            return lang;
    }
    return -1;
}

Tables::Tables(QList<Table> tables) : m_tables(std::move(tables))
{
    const int merged = std::min<int>(kMergedCount, m_tables.size());
    for (int i = 0; i < merged; ++i) {
        const Dict& english = m_tables[i].texts[en];
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            if (!m_englishFallback.contains(it.key()))
                m_englishFallback.insert(it.key(), it.value());
        }
    }
}

const Tables& Tables::instance()
{
    static const Tables tables = [] {
        QString error;
        Tables loaded = load(&error);
        if (!error.isEmpty())
            qWarning("Translation tables: %s", qPrintable(error));
        return loaded;
    }();
    return tables;
}

Tables Tables::load(QString* error)
{
    QList<Table> tables;
    tables.reserve(int(kTableFiles.size()));
    for (const char* name : kTableFiles)
        tables.append(parseTable(QString::fromLatin1(name), error));
    return Tables(std::move(tables));
}

const Table& Tables::table(int number) const
{
    if (number < 1 || number > kMergedCount || number > m_tables.size())
        return m_empty;
    return m_tables[number - 1];
}

const Table& Tables::website() const
{
    return m_tables.size() > kMergedCount ? m_tables[kMergedCount] : m_empty;
}

Dict Tables::merged(int lang) const
{
    if (lang < 0 || lang >= kLanguageCount || m_tables.isEmpty())
        return {};
    Dict dict = m_tables.first().texts[lang];
    dict.reserve(m_englishFallback.size());
    const int merged = std::min<int>(kMergedCount, m_tables.size());
    for (int i = 1; i < merged; ++i) {
        const Dict& texts = m_tables[i].texts[lang];
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            dict.insert(it.key(), it.value());
    }
    return dict;
}

namespace detail {

namespace {

std::optional<Tables>& testTables()
{
    static std::optional<Tables> tables;
    return tables;
}

}  // namespace

const Tables& tables()
{
    const auto& override = testTables();
    return override ? *override : Tables::instance();
}

LookupState& state()
{
    static LookupState s;
    if (!s.ready) {
        // Before a language is applied the dictionary is table 1's Armenian texts alone.
        s.dict = tables().table(1).texts[hy];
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
    LookupState& s = state();
    s.dict = tables().merged(lang);
    s.lang = lang;
    return langCode(lang);
}

void resetLookupState()
{
    state().ready = false;
}

int currentLang()
{
    return state().lang;
}

void installTablesForTesting(std::optional<Tables> tables)
{
    testTables() = std::move(tables);
    resetLookupState();
}

}  // namespace detail

}  // namespace orvo::i18n
