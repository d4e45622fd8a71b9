/*
 * Lays out one person as an avatar beside a name and a status line, and refills these from a
 * record. The constructor creates the widgets empty and ends with setPerson, the same path later
 * updates take. setPerson stores the record and then calls relabel, which builds the status line
 * from it and also runs by itself when the language changes.
 */
#include "screens/comms/team_chat_person_row.h"

#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_presence_avatar.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvo {

PersonRow::PersonRow(ChatRecord person, QWidget* parent) : ClickableRow(parent)
{
    setObjectName(QStringLiteral("personRow"));
    setTintShape(0, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    // Reads the record before it is moved into setPerson at the end; with no presence given, the
    // record's own is used.
    m_avatar = PresenceAvatar::ofPerson(*person, std::nullopt, this);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = new ElidedLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("personName"));
    m_name->setFont(ui::sizedFont(m_name->font(), 14, QFont::Medium));
    texts->addWidget(m_name);
    m_status = new ElidedLabel(QString(), this);
    m_status->setObjectName(QStringLiteral("personStatus"));
    m_status->setProperty("tone", QStringLiteral("muted"));
    m_status->setFont(ui::sizedFont(m_status->font(), 12));
    texts->addWidget(m_status);
    row->addLayout(texts, 1);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &PersonRow::relabel);
    setPerson(std::move(person));
}

// The record must not be null, as it is dereferenced at once. It is stored first because relabel
// reads m_person.
void PersonRow::setPerson(ChatRecord person)
{
    m_person = std::move(person);
    const QString name = chatPersonName(*m_person);
    m_name->setFullText(name);
    setAccessibleName(name);
    m_avatar->setName(name);
    m_avatar->setPresence(chatPresenceOf(*m_person));
    relabel();
}

void PersonRow::relabel()
{
    QString line = chatPresenceLabel(chatPresenceOf(*m_person));
    const QString role = asString(m_person->value(QStringLiteral("user_role")));
    // A person without a role gets the presence label alone, with no trailing separator.
    if (!role.isEmpty())
        line += QStringLiteral(" · ") + role;
    m_status->setFullText(line);
}

}  // namespace orvo
