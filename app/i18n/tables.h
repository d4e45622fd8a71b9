#pragma once

// The translation tables and the lookup state behind i18n::tr and its variants. Screens never
// include this: they call the functions of i18n.h and the *_table.h headers.

#include <QByteArrayView>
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

    // The compiled-in tables. A language's texts are read when first asked for, so start-up
    // reads only the languages the first screen shows.
    static const Tables& instance();
    // The compiled-in tables, no language read yet (instance() is one of these).
    static Tables compiledIn();
    // Parses the compiled-in files afresh, every language. A file that is missing or malformed
    // is reported in `error` and taken as an empty table, so lookups fall back instead of failing.
    static Tables load(QString* error = nullptr);

    // Whole tables, every language read first.
    const QList<Table>& all() const;
    // Table 1 to 12 by number.
    const Table& table(int number) const;
    const Table& website() const;

    // The texts of one language of the table at `index` in lookup order (0 to 11: tables 1 to
    // 12; 12: the website table); an empty dictionary for any other index.
    const Dict& texts(int index, int lang) const;
    // Tables 1 to 12 for one language, a later table replacing the text of an earlier one.
    Dict merged(int lang) const;
    // The English texts of tables 1 to 12, the first table that holds a key giving its text.
    const Dict& englishFallback() const;
    // Whether `lang`'s texts are read (lookups read the rest on first use).
    bool hasRead(int lang) const;
    // Reads `lang`'s texts now if they are not read yet.
    void read(int lang) const;

private:
    void buildEnglishFallback() const;

    // The tables hand out references and are read on the GUI thread only, so a language is
    // filled in place, behind const, the first time it is needed.
    mutable QList<Table> m_tables;
    mutable Dict m_englishFallback;
    mutable std::array<bool, kLanguageCount> m_read{true, true, true};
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

// One language's texts of one table file. Files in the tables' own form (an object of keys, each
// an object of language codes and texts) are read by a scanner that skips the other languages;
// anything else goes through QJsonDocument, with the same result. Problems are added to `error`.
Dict readLanguage(QByteArrayView json, int lang, const QString& name, QString* error = nullptr);

// Replaces the compiled-in tables (tests); std::nullopt restores them. Resets the lookup state.
void installTablesForTesting(std::optional<Tables> tables);
const Tables& tables();
}  // namespace detail

}  // namespace orvo::i18n
