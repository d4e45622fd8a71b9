#pragma once

// Shared by the tests of the contact form, the lead detail and the archive: a stored contact as
// the screens are given it, what the stand-in was sent, and answers for the form's two questions.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "models/contacts.h"
#include "screens/contacts/contact_form_state.h"
#include "widgets/dialogs/modal_layer.h"

#include <QJsonArray>
#include <QtTest>
#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace orvo::test {

// The screen of type Screen in the topmost dialog over `window`, once it is there.
template <typename Screen>
Screen* openedScreen(QWidget* window)
{
    Screen* screen = nullptr;
    [&] {
        QTRY_VERIFY(ModalLayer::topmost(window) && (screen = ModalLayer::topmost(window)->findChild<Screen*>()));
    }();
    return screen;
}

// The first stored contact the query selects ("contact_type=lead&limit=1").
inline Contact firstContact(const QString& query)
{
    const QJsonObject answer = runTask(ApiClient::instance().get(QStringLiteral("/contacts?") + query));
    return Contact::fromJson(answer.value(QStringLiteral("data")).toArray().first().toObject());
}

// One stored contact by id, with every field the detail sends.
inline Contact storedContact(qint64 id)
{
    const QJsonObject answer = runTask(ApiClient::instance().get(QStringLiteral("/contacts/%1").arg(id)));
    return Contact::fromJson(answer.value(QStringLiteral("data")).toObject());
}

// What the form asked, and how the test answers its confirmation.
struct DialogAnswers {
    QStringList alerts;
    QStringList confirmTitles;
    QStringList confirms;
    bool confirm = true;
};

namespace detail {
inline QCoro::Task<> dismissed() { co_return; }
inline QCoro::Task<bool> answered(bool yes) { co_return yes; }
}  // namespace detail

// Dialogs that record what they were asked and answer at once.
inline ContactFormDialogs recordingDialogs(const std::shared_ptr<DialogAnswers>& answers)
{
    ContactFormDialogs dialogs;
    dialogs.alert = [answers](QString message) {
        answers->alerts.append(message);
        return detail::dismissed();
    };
    dialogs.confirm = [answers](QString title, QString message, QString, QString) {
        answers->confirmTitles.append(title);
        answers->confirms.append(message);
        return detail::answered(answers->confirm);
    };
    return dialogs;
}

}  // namespace orvo::test
