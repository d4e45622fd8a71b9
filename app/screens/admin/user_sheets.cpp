/*
 * Builds the two user sheets out of widgets and binds the form's widgets to its state object. The
 * details sheet is filled once from a copy of the member and afterwards only reports a press on
 * its edit button. In the form, typing and clicks write straight into the UserFormState, while the
 * state's signals call the render methods that redraw the picture, the role list and the e-mail
 * lock. The state therefore has to outlive the input widgets, which hold pointers to its strings.
 * Both the form's preview and its initials fallback are painted by one helper.
 */
#include "screens/admin/user_sheets.h"

#include "i18n/i18n.h"
#include "screens/admin/team_screen.h"
#include "screens/admin/team_state.h"
#include "screens/admin/user_form_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image_cache.h"
#include "widgets/views/page_flow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// Defined after the includes, so the one-letter macro cannot rewrite anything inside the headers
// above.
#define L QStringLiteral

namespace orvo {

namespace {

// Side of the preview in logical pixels. The label's fixed size and the painted pixmap both use
// it, so they have to change together.
constexpr int kPreview = 64;

// The property is set by name for the style sheet to select on, while size and wrapping are set in
// code.
QLabel* mutedNote(const QString& text, QWidget* parent)
{
    QLabel* note = ui::plainLabel(text, parent);
    note->setProperty("tone", L("muted"));
    note->setFont(ui::sizedFont(note->font(), 12));
    note->setWordWrap(true);
    return note;
}

// The preview's picture: `image` scaled to cover the square, else the initials on the accent
// colour; rounded corners either way.
QPixmap previewPixmap(const QImage& image, const QString& initials, qreal ratio)
{
    // The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 1.5 it
    // holds 96 x 96 pixels while the painter still works in 0 to 64. Without the ratio set on it,
    // the drawing would cover just a part of the pixmap on a dense screen.
    QPixmap pixmap(QSize(kPreview, kPreview) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, kPreview, kPreview), 12, 12);
    // The clip is set before either branch paints, so the picture and the plain colour get the
    // same rounded corners.
    p.setClipPath(clip);
    if (!image.isNull()) {
        // Expanding makes the shorter side fit and lets the longer one overhang, and the source
        // rectangle then cuts the middle out. At ratio 1 a 200 x 100 image becomes 128 x 64, the
        // left offset is (128 - 64) / 2 = 32, and columns 32 to 96 are drawn.
        const QImage cover = image.scaled(QSize(kPreview, kPreview) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRectF source((cover.width() - kPreview * ratio) / 2, (cover.height() - kPreview * ratio) / 2, kPreview * ratio,
                            kPreview * ratio);
        p.drawImage(QRectF(0, 0, kPreview, kPreview), cover, source);
        return pixmap;
    }
    p.fillRect(QRectF(0, 0, kPreview, kPreview), T::accent());
    QFont font = p.font();
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kPreview, kPreview), Qt::AlignCenter, initials);
    return pixmap;
}

// A caption and its value as the next line of `rows`.
void addRow(QGridLayout* rows, const QString& label, const QString& value, const QString& name)
{
    // The labels get the widget the grid is installed on as parent, so the grid must already sit
    // in the sheet's layout when this runs; the constructor adds it to the column before the first
    // row.
    QWidget* sheet = rows->parentWidget();
    QLabel* caption = ui::plainLabel(label, sheet);
    caption->setProperty("tone", L("muted"));
    caption->setWordWrap(true);
    // An empty value shows as a dash, so callers can pass an empty string for a missing optional
    // without a check of their own.
    QLabel* shown = ui::plainLabel(value.isEmpty() ? L("-") : value, sheet);
    shown->setObjectName(name);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Read once before either label is added: adding the caption makes the grid grow, and a second
    // call would put the value one line lower than its caption.
    const int line = rows->rowCount();
    rows->addWidget(caption, line, 0, Qt::AlignTop);
    rows->addWidget(shown, line, 1, Qt::AlignTop);
}

}  // namespace

// The sheet shows the member as passed in and connects to no later change of it, so an edited
// member needs a new sheet. The edit button is not created at all without `canEdit`.
UserViewSheet::UserViewSheet(TeamUser member, bool canEdit, NetworkImageCache* photos, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("userViewSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(userAvatar(member, 68, photos, this), 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = ui::plainLabel(member.fullName(), this);
    name->setObjectName(L("userName"));
    name->setFont(ui::sizedFont(name->font(), 20, QFont::Bold));
    name->setWordWrap(true);
    QLabel* email = ui::plainLabel(member.email, this);
    email->setObjectName(L("userEmail"));
    email->setProperty("tone", L("muted"));
    email->setWordWrap(true);
    names->addWidget(name);
    names->addWidget(email);
    names->addStretch(1);
    head->addLayout(names, 1);
    column->addLayout(head);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setProperty("role", L("divider"));
    column->addWidget(divider);
    // Captions in a column as wide as the longest needs, both sides wrapping when the sheet is
    // narrow.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(10);
    rows->setColumnStretch(1, 1);
    column->addLayout(rows);
    // The owner gets the fixed owner caption, whatever company role name the record carries. For
    // others a missing role name falls through to the dash of addRow.
    addRow(rows, i18n::tr(L("team.role")), member.isOwner() ? i18n::tr(L("team.owner")) : member.companyRoleName.value_or(QString()),
           L("roleValue"));
    addRow(rows, i18n::tr(L("common.status")), team::statusLabel(member), L("statusValue"));
    addRow(rows, i18n::tr(L("contacts.phone")), member.phone.value_or(QString()), L("phoneValue"));
    addRow(rows, i18n::tr(L("team.pbx")), member.pbxExtension.value_or(QString()), L("pbxValue"));
    addRow(rows, i18n::tr(L("team.lastLogin")), team::lastLoginDateTime(member), L("lastLoginValue"));
    if (canEdit) {
        auto* edit = new QPushButton(icons::icon(L("edit"), QColor(kOnAccentRgb)), i18n::tr(L("common.edit")), this);
        edit->setObjectName(L("editUserButton"));
        // The sheet opens no form itself: it closes with true, and whoever showed it acts on that
        // result.
        connect(edit, &QPushButton::clicked, this, [this] { closeDialogWith(this, true); });
        column->addSpacing(6);
        column->addWidget(edit);
        edit->setFocus();
    }
}

namespace {

// Takes the state as an argument because it runs in the constructor's initialiser list, before
// m_state is set. The title is chosen here once, from isEdit().
SavingFormOptions formLook(const UserFormState* state)
{
    SavingFormOptions look;
    look.title = i18n::tr(state->isEdit() ? L("team.editTitle") : L("team.new"));
    look.buttons.mainText = i18n::tr(L("team.saveUser"));
    look.buttons.mainName = L("userSave");
    look.buttons.wrap = true;  // long labels in a narrow window
    look.buttons.cancelName = L("userCancel");
    look.refusalName = L("userError");
    look.spacing = 8;
    return look;
}

}  // namespace

// Builds the fields from the state's current values, connects its signals, and then draws once by
// hand. Locks and optional rows other than the e-mail lock are decided here and not looked at
// again by the render methods.
UserFormSheet::UserFormSheet(UserFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(state), parent), m_state(state), m_photos(new NetworkImageCache(this))
{
    setObjectName(L("userFormSheet"));
    QVBoxLayout* column = fields();

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(12);
    m_preview = new QLabel(this);
    m_preview->setObjectName(L("avatarPreview"));
    m_preview->setFixedSize(kPreview, kPreview);
    pictureRow->addWidget(m_preview, 0, Qt::AlignTop);
    auto* pictureSide = new QVBoxLayout;
    // The two buttons share a line where they fit, else Remove goes under Upload.
    auto* buttonsHost = new QWidget(this);
    auto* pictureButtons = new FlowLayout(buttonsHost, 8, 4);
    // The host ignores its horizontal size hint and takes the width the row leaves it. That lets
    // the flow layout wrap to a second line instead of the two buttons forcing the sheet wider.
    buttonsHost->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pictureButtons->setContentsMargins(0, 0, 0, 0);
    auto* upload = new QPushButton(icons::icon(L("upload"), QColor(kErrorRgb)), i18n::tr(L("team.upload")), buttonsHost);
    upload->setObjectName(L("avatarUpload"));
    upload->setProperty("variant", L("outlined"));
    upload->setProperty("tone", L("danger"));
    m_remove = ui::textButton(i18n::tr(L("team.remove")), L("avatarRemove"), buttonsHost);
    m_remove->setIcon(icons::icon(L("close"), QColor(kErrorRgb)));
    m_remove->setProperty("tone", L("danger"));
    pictureButtons->addWidget(upload);
    pictureButtons->addWidget(m_remove);
    pictureSide->addWidget(buttonsHost);
    pictureSide->addWidget(mutedNote(i18n::tr(L("team.avatarHint")), this));
    pictureRow->addLayout(pictureSide, 1);
    column->addLayout(pictureRow);
    // Picking is a coroutine that waits for the file dialog, so it is spawned and the click
    // handler returns at once. The handler leaves the preview alone; renderPreview is connected to
    // pictureChanged for that.
    onPress(upload, [this] { spawn(m_state->pickAvatar()); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_state->removeAvatar(); });

    auto* names = new QHBoxLayout;
    names->setSpacing(10);
    QLineEdit* first = m_first = textField(&state->firstName, L("firstName"));
    QLineEdit* last = textField(&state->lastName, L("lastName"));
    names->addWidget(captionedField(i18n::tr(L("contacts.firstName")), first, this), 1, Qt::AlignTop);
    names->addWidget(captionedField(i18n::tr(L("contacts.lastName")), last, this), 1, Qt::AlignTop);
    column->addLayout(names);
    // Connected after textField's own handler on the same signal. Qt calls slots in the order they
    // were connected, so the state already holds the new letter when renderPreview asks it for the
    // initials.
    for (QLineEdit* edit : {first, last})
        connect(edit, &QLineEdit::textEdited, this, &UserFormSheet::renderPreview);

    m_email = textField(&state->email, L("email"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(captionedField(i18n::tr(L("login.email")) + L(" *"), m_email, this));

    QLineEdit* password = textField(&state->password, L("password"));
    password->setEchoMode(QLineEdit::Password);
    QAction* eye = password->addAction(icons::icon(L("visibility"), Token::muted), QLineEdit::TrailingPosition);
    eye->setObjectName(L("passwordEye"));
    eye->setToolTip(i18n::tr(L("team.password")));
    connect(eye, &QAction::triggered, this, [password, eye] {
        // `readable` is the mode being switched to, not the present one: a hidden password gives
        // true, turns the echo to normal and swaps the icon to the crossed eye.
        const bool readable = password->echoMode() == QLineEdit::Password;
        password->setEchoMode(readable ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(icons::icon(readable ? L("visibility_off") : L("visibility"), Token::muted));
    });
    // Decides the star on the caption and which note stands below: the minimum length for a new
    // member, the edit hint for an existing one.
    const bool creating = state->creating();
    column->addWidget(captionedField(i18n::tr(L("team.password")) + (creating ? L(" *") : QString()), password, this));
    column->addWidget(mutedNote(i18n::tr(creating ? L("team.min6") : L("team.passwordHint")), this));

    QLineEdit* phone = textField(&state->phone, L("phone"));
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(captionedField(i18n::tr(L("contacts.phone")), phone, this));

    m_role = new QComboBox(this);
    m_role->setObjectName(L("role"));
    m_role->setPlaceholderText(i18n::tr(L("team.selectRole")));
    m_role->setEnabled(!state->roleLocked());
    // `activated` fires for a user's choice and not for setCurrentIndex or clear, so refilling the
    // list in renderRoles cannot overwrite the state's roleId.
    connect(m_role, &QComboBox::activated, this, [this](int index) {
        // The handler's range check keeps out an index with no role behind it, for which itemData
        // would turn into the id 0.
        if (index >= 0 && index < m_state->roles().size())
            m_state->roleId = m_role->itemData(index).toLongLong();
    });
    column->addWidget(captionedField(i18n::tr(L("team.role")) + L(" *"), m_role, this));

    QLineEdit* pbx = textField(&state->pbx, L("pbx"));
    pbx->setPlaceholderText(L("օր. 701"));
    column->addWidget(captionedField(i18n::tr(L("team.pbx")), pbx, this));
    column->addWidget(mutedNote(i18n::tr(L("team.pbxHint")), this));

    m_active = dialogCheck(i18n::tr(L("team.active")), state->isActive, L("isActive"), this);
    m_active->setEnabled(!state->activeLocked());
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_state->isActive = on; });
    column->addWidget(m_active);

    // Without this checkbox nothing in the sheet writes authorVisible, and it keeps the value the
    // state gave it.
    if (state->showAuthorVisible()) {
        QCheckBox* visible = dialogCheck(i18n::tr(L("team.visibleToTeam")), state->authorVisible, L("authorVisible"), this);
        connect(visible, &QCheckBox::toggled, this, [this](bool on) { m_state->authorVisible = on; });
        column->addWidget(visible);
        column->addWidget(mutedNote(i18n::tr(L("team.visibleToTeamHint")), this));
    }

    // The form's failures show in a box across the form, as the sign-in's do.
    if (QLabel* error = refusalLine())
        error->setProperty("surface", L("errorTint"));

    // The state may have its roles or picture before the sheet exists, and those signals will not
    // come again. Hence the three direct render calls after the connections.
    connect(state, &UserFormState::rolesChanged, this, &UserFormSheet::renderRoles);
    connect(state, &UserFormState::pictureChanged, this, &UserFormSheet::renderPreview);
    connect(state, &SavingFormState::changed, this, &UserFormSheet::renderBusy);
    connect(m_photos, &NetworkImageCache::changed, this, &UserFormSheet::renderPreview);
    renderRoles();
    renderPreview();
    renderBusy();
    first->setFocus();
}

// The typed texts, the password among them, are dropped when the sheet goes. This body runs before
// the base classes destroy child objects, so a state owned through them is still alive here.
UserFormSheet::~UserFormSheet() { m_state->releaseFields(); }

// A one-way binding: the field starts with the current value and each edit by the user is copied
// back, but a later change of the string does not reach the field. The raw pointer is captured, so
// it must stay valid as long as the field can be edited.
QLineEdit* UserFormSheet::textField(QString* value, const QString& name)
{
    QLineEdit* edit = dialogLineEdit(*value, name, this);
    connect(edit, &QLineEdit::textEdited, this, [value](const QString& text) { *value = text; });
    return edit;
}

void UserFormSheet::renderPreview()
{
    QImage image;
    // A chosen file wins over the stored address. If the file cannot be decoded the image stays
    // null and the initials are drawn; the stored picture is not tried.
    if (m_state->pickedAvatarPath()) {
        QImageReader reader(*m_state->pickedAvatarPath());
        // Applies the orientation stored in the file, without which photos taken with a turned
        // camera would show on their side.
        reader.setAutoTransform(true);
        image = reader.read();
    } else if (m_state->avatarUrl()) {
        // The image may still be null here. The cache's `changed` signal is connected to this
        // method, so the preview is drawn again when the cache reports news.
        image = m_photos->image(*m_state->avatarUrl());
    }
    m_preview->setPixmap(previewPixmap(image, m_state->previewInitials(), devicePixelRatioF()));
    // Tells what the label shows, since a pixmap holds no text: the initials, or an empty string
    // while a picture is drawn.
    m_preview->setProperty("initials", image.isNull() ? m_state->previewInitials() : QString());
    // Depends on there being a picture, not on whether it could be drawn, so a stored picture that
    // fails to load can still be removed.
    m_remove->setVisible(m_state->hasPicture());
}

void UserFormSheet::renderRoles()
{
    // Items are added in the order of roles(), which makes the combo box index and roleIndex() the
    // same number. Without a match the index becomes -1 and the placeholder text shows.
    m_role->clear();
    for (const QJsonObject& role : m_state->roles())
        m_role->addItem(asString(role.value(L("role_name"))), asInt(role.value(L("id"))));
    m_role->setCurrentIndex(m_state->roleIndex().value_or(-1));
}

// Connected to the state's general `changed` signal, so it can run many times and has to give the
// same result for the same state.
void UserFormSheet::renderBusy()
{
    // The e-mail is fixed once the member exists, also after a create whose picture failed.
    m_email->setReadOnly(m_state->emailLocked());
    m_email->setEnabled(!m_state->emailLocked());
}

}  // namespace orvo
