#include "i18n/l10n.h"

#include "config/prefs.h"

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

void L10n::resetForTesting()
{
    instance().m_lang = QStringLiteral("hy");
}

void L10n::apply(const QString& code)
{
    bool known = false;
    for (const auto& l : languages())
        known = known || l.code == code;
    m_lang = known ? code : QStringLiteral("hy");
}

QCoro::Task<> L10n::init()
{
    apply(Prefs::lang());
    co_return;
}

QCoro::Task<> L10n::setLanguage(QString code)
{
    apply(code);
    Q_EMIT changed();
    Prefs::setLang(m_lang);
    co_return;
}

}  // namespace orvo::i18n
