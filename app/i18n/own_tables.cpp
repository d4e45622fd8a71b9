// The lookups that consult one table of their own before the merged dictionary.

#include "i18n/automation_table.h"
#include "i18n/contacts_table.h"
#include "i18n/i18n.h"
#include "i18n/lookup_record.h"
#include "i18n/marketing_table.h"
#include "i18n/tables.h"
#include "i18n/text_probe.h"
#include "i18n/website_table.h"

namespace orvo::i18n {

namespace {

// `index`: the table's place in lookup order.
QString ownLookup(int index, detail::LookupTable table, const QString& key)
{
    const Tables& tables = detail::tables();
    const int lang = detail::currentLang();
    const Dict& current = tables.texts(index, lang);
    if (const auto it = current.constFind(key); it != current.cend()) {
        probe::noted(*it);
        // Noted under its own table, so that after a language switch the text is remade through
        // this same lookup.
        detail::noteLookup(*it, key, table);
        return *it;
    }
    // With English in effect the search above was already the English one.
    if (lang != en) {
        const Dict& english = tables.texts(index, en);
        if (const auto it = english.constFind(key); it != english.cend()) {
            probe::noted(*it);
            detail::noteLookup(*it, key, table);
            return *it;
        }
    }
    // tr() tries the merged dictionary, its English fallback and then the key itself, and notes
    // the result, so nothing is noted here.
    return tr(key);
}

}  // namespace

namespace contacts2 {
QString tr2(const QString& key)
{
    return ownLookup(Tables::kContactsTable - 1, detail::LookupTable::contacts, key);
}
}  // namespace contacts2

QString trM(const QString& key)
{
    return ownLookup(Tables::kMarketingTable - 1, detail::LookupTable::marketing, key);
}

namespace auto2 {
QString tr2(const QString& key)
{
    return ownLookup(Tables::kAutomationTable - 1, detail::LookupTable::automation, key);
}

QString tr2v(const QString& key, const Placeholders& values)
{
    // tr2() notes the text with its placeholders unfilled, the form a shown text is matched
    // against after a switch. With "n" as "3", "{n} selected" becomes "3 selected".
    QString text = tr2(key);
    for (const auto& [name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}
}  // namespace auto2

QString trW(const QString& key)
{
    // Tables are numbered from 1 but indexed from 0, so kMergedCount is the index just past the
    // merged ones.
    return ownLookup(Tables::kMergedCount, detail::LookupTable::website, key);
}

}  // namespace orvo::i18n
