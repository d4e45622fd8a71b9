// The lookups that consult one table of their own before the merged dictionary.

#include "i18n/automation_table.h"
#include "i18n/contacts_table.h"
#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "i18n/tables.h"
#include "i18n/website_table.h"

namespace orvo::i18n {

namespace {

QString ownLookup(const Table& table, const QString& key)
{
    const int lang = detail::currentLang();
    const Dict& current = table.texts[lang];
    if (const auto it = current.constFind(key); it != current.cend())
        return *it;
    if (lang != en) {
        const Dict& english = table.texts[en];
        if (const auto it = english.constFind(key); it != english.cend())
            return *it;
    }
    return tr(key);
}

}  // namespace

namespace contacts2 {
QString tr2(const QString& key)
{
    return ownLookup(detail::tables().table(Tables::kContactsTable), key);
}
}  // namespace contacts2

QString trM(const QString& key)
{
    return ownLookup(detail::tables().table(Tables::kMarketingTable), key);
}

namespace auto2 {
QString tr2(const QString& key)
{
    return ownLookup(detail::tables().table(Tables::kAutomationTable), key);
}

QString tr2v(const QString& key, const Placeholders& values)
{
    QString text = tr2(key);
    for (const auto& [name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}
}  // namespace auto2

QString trW(const QString& key)
{
    return ownLookup(detail::tables().website(), key);
}

}  // namespace orvo::i18n
