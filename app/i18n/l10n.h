#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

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
    // The language changed. Views relabel in place (followLanguage below); nothing is rebuilt,
    // so the page on show, what was typed, the focus and the scroll positions stay as they are.
    void changed();

private:
    L10n() = default;
};

// How a view keeps its texts in the current language: every translated text of the view
// (labels, placeholders, tool tips, the names of its items, dates) is written in one relabel
// function and nowhere else, and `relabel` runs now and again after every language change, for
// as long as `context` lives. A relabel function sets texts only: it never re-creates widgets
// and never touches what the user entered.
void followLanguage(QObject* context, std::function<void()> relabel);

template <typename View>
void followLanguage(View* view, void (View::*relabel)())
{
    followLanguage(view, [view, relabel] { (view->*relabel)(); });
}

}  // namespace orvo::i18n
