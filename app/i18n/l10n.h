#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

namespace orvo::i18n {

struct Language {
    QString code;
    QString nativeName;
};

// "hy", "en", "ru" in menu order, each with its own name.
const QList<Language>& languages();

// The current interface language: one per process, created at start-up and alive until exit.
// The lookups (i18n::tr and its variants) read the same state, so code can translate without
// holding this object; it exists to tell listeners that the language changed.
class L10n : public QObject {
    Q_OBJECT
public:
    static L10n& instance();

    // "hy" until a language is applied.
    QString lang() const;

    // Applies the saved language ("hy" when none or not one of the three); does not notify and
    // leaves an unknown stored value as it is.
    [[nodiscard]] QCoro::Task<> init();
    // Applies `code` ("hy" for anything but the three languages) and notifies before it stores
    // the applied code, so every rebuild the notification starts already sees the new language.
    [[nodiscard]] QCoro::Task<> setLanguage(QString code);

    // Back to the state before init (tests).
    static void resetForTesting();

Q_SIGNALS:
    // The language changed. Views relabel in place: a view writes every translated text of its
    // own (labels, placeholders, tool tips, item names, dates) in one relabel function, runs it
    // once when built and again on this signal. A relabel sets texts only; it never re-creates
    // widgets, so the page on show, what was typed, the focus and the scroll positions stay.
    void changed();

private:
    L10n() = default;
};

}  // namespace orvo::i18n
