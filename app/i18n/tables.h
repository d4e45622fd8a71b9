#pragma once

// The translation tables and the lookup state behind i18n::tr and its variants. Screens never
// include this: they call the functions of i18n.h and the *_table.h headers.

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace orvo::i18n {

// Index of a language in every per-language array, in menu order.
enum Lang : int { hy = 0, en = 1, ru = 2 };
inline constexpr int kLanguageCount = 3;

// The language code of an index ("hy", "en", "ru"), and back; -1 for any other code.
QString langCode(int lang);
int langIndex(const QString& code);

using Dict = QHash<QString, QString>;

struct Table {
    QString name;                           // resource file name without extension
    std::array<Dict, kLanguageCount> texts;  // key -> text, per language
};

// The thirteen tables in lookup order: tables 1 to 12, which are merged into one dictionary per
// language, then the website table, which only trW reads.
class Tables {
public:
    static constexpr int kMergedCount = 12;
    static constexpr int kContactsTable = 8;
    static constexpr int kMarketingTable = 11;
    static constexpr int kAutomationTable = 12;

    Tables() = default;
    explicit Tables(QList<Table> tables);

    // The compiled-in tables, parsed on first use.
    static const Tables& instance();
    // Parses the compiled-in files afresh. A file that is missing or malformed is reported in
    // `error` and taken as an empty table, so lookups fall back instead of failing.
    static Tables load(QString* error = nullptr);

    const QList<Table>& all() const { return m_tables; }
    // Table 1 to 12 by number.
    const Table& table(int number) const;
    const Table& website() const;

    // Tables 1 to 12 for one language, a later table replacing the text of an earlier one.
    Dict merged(int lang) const;
    // The English texts of tables 1 to 12, the first table that holds a key giving its text.
    const Dict& englishFallback() const { return m_englishFallback; }

private:
    QList<Table> m_tables;
    Dict m_englishFallback;
    Table m_empty;
};

// The lookup state: the current language and its merged dictionary.
namespace detail {
struct LookupState {
    Dict dict;      // merged texts of the current language
    int lang = hy;
    bool ready = false;
};
// The current state; made on first use from table 1's Armenian texts.
LookupState& state();

// Applies a language code ("hy" for any code but the three) and rebuilds the merged dictionary;
// returns the applied code.
QString applyLanguage(const QString& code);
// Back to the state before any language was applied: Armenian, table 1 alone.
void resetLookupState();
int currentLang();

// Replaces the compiled-in tables (tests); std::nullopt restores them. Resets the lookup state.
void installTablesForTesting(std::optional<Tables> tables);
const Tables& tables();
}  // namespace detail

}  // namespace orvo::i18n
