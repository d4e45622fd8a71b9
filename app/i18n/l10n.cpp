#include "i18n/l10n.h"

#include "config/prefs.h"
#include "i18n/tables.h"

#include <QTimer>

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

namespace {

// Reads the compiled-in texts of one language not read yet, then lets the event loop run before
// the next, so that no single pause is longer than one language's read.
void readNextLanguage()
{
    const Tables& tables = Tables::instance();
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        if (!tables.hasRead(lang)) {
            tables.read(lang);
            QTimer::singleShot(0, &L10n::instance(), &readNextLanguage);
            return;
        }
    }
}

}  // namespace

QCoro::Task<> L10n::init()
{
    detail::applyLanguage(Prefs::lang());
    // Start-up reads only the language it shows; the others are read once the first screen has
    // had time to paint, so that the first switch to one does not read its texts while the user
    // waits.
    constexpr int kReadOthersAfterMs = 2000;
    QTimer::singleShot(kReadOthersAfterMs, this, &readNextLanguage);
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
