#include "i18n/l10n.h"

#include "config/prefs.h"
#include "i18n/tables.h"

namespace orvo::i18n {

const QList<Language>& languages()
{
    static const QList<Language> list{
        {QStringLiteral("hy"), QStringLiteral("Հայերեն")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
    };
    return list;
}

L10n& L10n::instance()
{
    static L10n* l10n = new L10n;  // lives until exit, like the program's other singletons
    return *l10n;
}

QString L10n::lang() const
{
    return langCode(detail::currentLang());
}

void L10n::resetForTesting()
{
    detail::resetLookupState();
}

QCoro::Task<> L10n::init()
{
    detail::applyLanguage(Prefs::lang());
    co_return;
}

QCoro::Task<> L10n::setLanguage(QString code)
{
    detail::applyLanguage(code);
    Q_EMIT changed();
    // What is in effect now: a listener that switched again has the last word.
    Prefs::setLang(lang());
    co_return;
}

}  // namespace orvo::i18n
