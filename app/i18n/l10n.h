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
class L10n : public QObject {
    Q_OBJECT
public:
    static L10n& instance();

    QString lang() const { return m_lang; }

    // Applies the saved language ("hy" when none); does not notify.
    [[nodiscard]] QCoro::Task<> init();
    // Applies `code` ("hy" for anything but the three languages), notifies, then stores it.
    [[nodiscard]] QCoro::Task<> setLanguage(QString code);

    // Back to the state before init (tests).
    static void resetForTesting();

Q_SIGNALS:
    void changed();

private:
    L10n() = default;
    void apply(const QString& code);

    QString m_lang = QStringLiteral("hy");
};

}  // namespace orvo::i18n
