/*
 * Shows the company, the user and a sign-out button in a centred column, the stretches above and
 * below keeping it in the middle. The names are read once at construction, whereas the button's
 * text follows the language.
 */
#include "screens/placeholder_shell.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

PlaceholderShell::PlaceholderShell(AppState& state, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shell"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    const auto& record = state.bootstrap();
    auto* company = new QLabel(record ? record->company.name : QStringLiteral("ORVO"), this);
    // Plain text keeps a name containing markup characters from being rendered as rich text.
    company->setTextFormat(Qt::PlainText);
    company->setProperty("textStyle", QStringLiteral("appBarTitle"));
    layout->addWidget(company, 0, Qt::AlignHCenter);
    auto* user = new QLabel(record ? record->user.fullName() : QString(), this);
    user->setObjectName(QStringLiteral("userName"));
    user->setTextFormat(Qt::PlainText);
    user->setProperty("tone", QStringLiteral("muted"));
    layout->addWidget(user, 0, Qt::AlignHCenter);
    auto* signOut = new QPushButton(this);
    signOut->setObjectName(QStringLiteral("signOut"));
    signOut->setProperty("variant", QStringLiteral("outlined"));
    layout->addWidget(signOut, 0, Qt::AlignHCenter);
    layout->addStretch();
    // The lambda holds a reference, so the state must outlive this widget. Passing `this` as
    // context drops the connection with it.
    connect(signOut, &QPushButton::clicked, this, [&state] { spawn(state.logout()); });
    i18n::followLanguage(signOut, [signOut] { signOut->setText(i18n::tr(QStringLiteral("settings.signOut"))); });
}

}  // namespace orvo
