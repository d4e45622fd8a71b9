// The held-save check: every form of the screenshot tool's pages, the ones a page shows and the
// ones its actions open, is saved with the stand-in holding the save's answer, and typed on
// while it waits:
//
//   orvo_screens --held-save [--typing | --enter] [--part K/N] [--group NAME ...] [page ...] [QtTest options]
//
// A form is a page or dialog with a save button (its main button, or one named for saving) and
// a field that takes text. Of each form:
// - typing (--typing alone): one text field gets a word, Save is clicked and the stand-in holds
//   the write it sends; Space, Enter, a letter and Escape are pressed where the keyboard is then,
//   and the form fails when one of them closes it or sends another write. Then the field is
//   clicked into and typed on, and the answer released. The form fails when what was typed is
//   neither in the write sent, nor still in the open form, nor refused by the field.
// - Enter (--enter alone): Enter is pressed in every one-line field of the form's item lists
//   (fields that repeat line by line); the form fails when that sends a write or closes it. A
//   form's own one-line fields are left alone: their Enter is the form's Save.
// Each kind of form is tried once a run (the first time a save of it was sent). A page is built
// again after an action that changed it, as in the double-press check.

#include "page_actions.h"
#include "screens.h"

#include "dev_server.h"

#include "widgets/dialogs/modal_layer.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace screens {

namespace {

// What is typed while the save waits: letters any text field takes, found again in a body.
const QString kFill = QStringLiteral("Held");
const QString kTypedOn = QStringLiteral(" Zqx");
// How long a press may take to send its write, and a held save to end once released.
constexpr int kSendWaitMs = 1500;
constexpr int kEndWaitMs = 3000;
constexpr int kOpenWaitMs = 250;
constexpr int kTriesOfAKind = 3;

QString fieldText(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return rich->toPlainText();
    return {};
}

bool shownAndEnabled(const QWidget* w)
{
    return w->isVisible() && w->isEnabled();
}

// A line edit that is part of another control (a spin box's, an editable list's).
bool partOfControl(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return parent && (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent));
}

// A line of its own (not a part of another control) that takes text now.
bool takesLine(const QWidget* w)
{
    const auto* line = qobject_cast<const QLineEdit*>(w);
    return line && shownAndEnabled(line) && !line->isReadOnly() && !partOfControl(line);
}

// The fields of `root` that take text now, in the order of its widget tree.
QList<QWidget*> textFields(QWidget* root)
{
    QList<QWidget*> found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const auto* plain = qobject_cast<const QPlainTextEdit*>(w);
        const auto* rich = qobject_cast<const QTextEdit*>(w);
        if (takesLine(w) || (shownAndEnabled(w) && ((plain && !plain->isReadOnly()) || (rich && !rich->isReadOnly()))))
            found.append(w);
    }
    return found;
}

// The button that saves the form under `root`: its main button, else one named for saving.
QAbstractButton* saveButton(QWidget* root)
{
    QAbstractButton* named = nullptr;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!shownAndEnabled(button) || !reachable(button, button->rect().center()))
            continue;
        if (orvo::isMainButton(button))
            return button;
        if (!named && button->objectName().contains(QLatin1String("save"), Qt::CaseInsensitive))
            named = button;
    }
    return named;
}

bool isForm(QWidget* root)
{
    return root && saveButton(root) && !textFields(root).isEmpty();
}

// The fields the check fills: the empty lines that take any text (no number or address rule of
// their own, not a search), so that a new record's required name is there; the first of them is
// typed on. A form without such a line is filled and typed on in its first free text.
QList<QWidget*> fieldsToFill(QWidget* root)
{
    static const QRegularExpression ruled(QStringLiteral("mail|phone|url|search|slug|password|site|web|price|amount|qty|quantity|"
                                                         "number|code|color|colour|hex|time|date|percent|rate|count|discount|tax"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<QWidget*> lines;
    QWidget* text = nullptr;
    for (QWidget* field : textFields(root)) {
        if (!reachable(field, field->rect().center()))
            continue;
        const auto* edit = qobject_cast<const QLineEdit*>(field);
        if (!edit) {
            if (!text)
                text = field;
            continue;
        }
        if (!edit->validator() && edit->inputMask().isEmpty() && edit->echoMode() == QLineEdit::Normal
            && !ruled.match(edit->objectName()).hasMatch() && !ruled.match(edit->placeholderText()).hasMatch()
            && (lines.isEmpty() || edit->text().isEmpty()))
            lines.append(field);
    }
    if (lines.isEmpty() && text)
        lines.append(text);
    return lines;
}

// Where a field stands in its form, with the numbers of repeated rows left out: two fields with
// the same place are the same field of two lines of an item list. A line's number stands in the
// name of a box that holds the line ("line1") or after a dash in the field's own name ("qty-12");
// a field's own name and the box right around it may end in a digit of their own
// ("address1", "address_line2": fields of their own, not a second line).
QString placeOf(const QWidget* field, const QWidget* root)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    static const QRegularExpression id(QStringLiteral("[-_]\\d+$"));
    QStringList steps;
    int depth = 0;
    for (const QWidget* w = field; w && w != root; w = w->parentWidget(), ++depth) {
        QString name = w->objectName();
        if (depth == 0)
            name.remove(id);
        else if (depth > 1)
            name.remove(number);
        steps.prepend(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + name);
    }
    return steps.join(QLatin1Char('/'));
}

// Whether `field` stands in a line that has a button of its own to remove it (a line card
// with its delete button beside its fields).
bool inRemovableLine(const QWidget* field)
{
    static const QRegularExpression removes(QStringLiteral("delete|remove"), QRegularExpression::CaseInsensitiveOption);
    const QWidget* line = field->parentWidget();
    if (!line)
        return false;
    for (const QObject* child : line->children()) {
        const auto* button = qobject_cast<const QAbstractButton*>(child);
        if (button && button->isVisible() && removes.match(button->objectName()).hasMatch())
            return true;
    }
    return false;
}

// The one-line fields of the form's item lists: those whose place repeats, and those of a line
// that can be removed by itself (a list of one line).
QList<QWidget*> listFields(QWidget* root)
{
    QList<QWidget*> lines;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (takesLine(w) || (shownAndEnabled(w) && qobject_cast<QAbstractSpinBox*>(w)))
            lines.append(w);
    }
    QMap<QString, int> seen;
    for (QWidget* w : std::as_const(lines))
        ++seen[placeOf(w, root)];
    QList<QWidget*> repeated;
    for (QWidget* w : std::as_const(lines)) {
        if (seen.value(placeOf(w, root)) > 1 || inRemovableLine(w))
            repeated.append(w);
    }
    return repeated;
}

// The kind of a form, for trying each once a run: its class and those of the widgets right in it
// (a screen shown as a dialog lies in the same host as every other).
QString kindOf(const QWidget* root)
{
    QStringList inside;
    for (const QObject* child : root->children()) {
        if (child->isWidgetType())
            inside << QString::fromLatin1(child->metaObject()->className());
    }
    inside.sort();
    inside.removeDuplicates();
    return QString::fromLatin1(root->metaObject()->className()) + QLatin1Char('#') + root->objectName() + QLatin1Char('>')
           + inside.join(QLatin1Char(','));
}

orvo::ModalLayer* openLayerOver(QWidget* window)
{
    orvo::ModalLayer* layer = orvo::ModalLayer::topmost(window);
    return layer && layer->isVisible() && !layer->isFinished() ? layer : nullptr;
}

int heldRequests()
{
    orvo::test::DevServer* stand = server();
    if (!stand)
        return 0;
    return stand->control(QStringLiteral("queued")).value(QStringLiteral("data")).toObject().value(QStringLiteral("held")).toInt();
}

void release()
{
    if (orvo::test::DevServer* stand = server())
        stand->control(QStringLiteral("release"), {{QStringLiteral("drop_queued"), true}});
}

void holdNextWrite()
{
    if (orvo::test::DevServer* stand = server())
        stand->control(QStringLiteral("delay-next"),
                       {{QStringLiteral("hold"), true}, {QStringLiteral("method"), QStringLiteral("write")}, {QStringLiteral("ms"), 0}});
}

// Whether the form under `root` (in `layer`, or the page itself without one) still stands.
bool stillOpen(const QPointer<QWidget>& root, const QPointer<orvo::ModalLayer>& layer, bool inLayer)
{
    if (!root || !root->isVisible())
        return false;
    return !inLayer || (layer && !layer->isFinished() && layer->isVisible());
}

// A click of its own: later than any click before by more than a double click's interval (a
// dialog takes a press close to the one that opened it for that click's tail).
void clickAlone(QWidget* widget)
{
    eventClock() += 10 * QApplication::doubleClickInterval();
    clickAt(widget, widget->rect().center());
}

class HeldSaveCheck : public QObject {
    Q_OBJECT
public:
    HeldSaveCheck(QList<Page> pages, bool typing, bool enter) : m_pages(std::move(pages)), m_typing(typing), m_enter(enter) {}

private Q_SLOTS:
    void initTestCase();
    void forms_data();
    void forms();
    void cleanupTestCase();

private:
    bool probe(QWidget* page, QSize size);
    // Tries the form under `root`; true when it wrote (the page is then built again).
    bool tryForm(QWidget* root, orvo::ModalLayer* layer, const QString& how);
    bool typeDuringHeldSave(QWidget* root, orvo::ModalLayer* layer, const QString& how);
    void pressEnterInLists(QWidget* root, orvo::ModalLayer* layer, const QString& how);
    // Presses one action; true when the page changed.
    bool press(const Target& target, QWidget* root);
    void fault(const QString& how, const QString& what) { m_faults << how + QStringLiteral(": ") + what; }

    QList<Page> m_pages;
    bool m_typing;
    bool m_enter;
    QString m_page;
    qsizetype m_next = 0;
    bool m_pageFormTried = false;
    bool m_built = false;
    bool m_done = false;
    QSet<QString> m_triedKinds;
    QMap<QString, int> m_attempts;
    QStringList m_faults;
    int m_forms = 0;
    int m_held = 0;
    int m_notSent = 0;
    int m_listFields = 0;
    int m_pressed = 0;
    QElapsedTimer m_clock;
};

void HeldSaveCheck::initTestCase()
{
    m_clock.start();
    dropPlatformNoise(true);
    setLanguage(QString());
    setInspector([this](QWidget* widget, const QString&, QSize size) { return probe(widget, size); });
}

void HeldSaveCheck::cleanupTestCase()
{
    setInspector({});
    dropPlatformNoise(false);
    std::printf("held-save check: %lld pages, %d actions, %d forms (%d saves held, %d sent nothing), %d item-list fields, %.1f s\n",
                qlonglong(m_pages.size()), m_pressed, m_forms, m_held, m_notSent, m_listFields, m_clock.elapsed() / 1000.0);
}

bool HeldSaveCheck::tryForm(QWidget* root, orvo::ModalLayer* layer, const QString& how)
{
    const QString kind = kindOf(root);
    const QString named = how + QStringLiteral(" [") + kind + QLatin1Char(']');
    const QPointer<QWidget> form(root);
    ++m_forms;
    if (qEnvironmentVariableIsSet("ORVO_HELD_SAVE_TRACE"))
        std::fprintf(stderr, "form %s (%s)\n", qPrintable(kind), qPrintable(how));
    // Enter in the item lists of every form met: each opening may show other lines.
    if (m_enter)
        pressEnterInLists(root, layer, named);
    if (!form || !form->isVisible())
        return true;
    // Typed on once a kind. A form that sent nothing (a new record's required fields) is tried
    // again where it is met again, a few times: another page may open it filled.
    if (!m_typing || m_triedKinds.contains(kind) || ++m_attempts[kind] > kTriesOfAKind)
        return false;
    const bool wrote = typeDuringHeldSave(root, layer, named);
    if (wrote)
        m_triedKinds.insert(kind);
    return wrote;
}

void HeldSaveCheck::pressEnterInLists(QWidget* root, orvo::ModalLayer* layer, const QString& how)
{
    const QPointer<QWidget> form(root);
    const QPointer<orvo::ModalLayer> dialog(layer);
    const QList<QWidget*> fields = listFields(root);
    const QList<QPointer<QWidget>> guarded(fields.begin(), fields.end());
    for (const QPointer<QWidget>& field : guarded) {
        if (!stillOpen(form, dialog, layer != nullptr) || openLayerOver(root->window()) != layer)
            return;
        if (!field || !shownAndEnabled(field))
            continue;
        ++m_listFields;
        const QString name = describe(field);
        if (server())
            server()->control(QStringLiteral("clear-requests"));
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field.data(), Qt::Key_Return);
        settle(250);
        const QMap<QString, int> writes = writesSent();
        if (!writes.isEmpty()) {
            fault(how, QStringLiteral("Enter in %1 sent %2").arg(name, writes.firstKey()));
            return;
        }
        if (!stillOpen(form, dialog, layer != nullptr)) {
            fault(how, QStringLiteral("Enter in %1 closed the form").arg(name));
            return;
        }
    }
}

bool HeldSaveCheck::typeDuringHeldSave(QWidget* root, orvo::ModalLayer* layer, const QString& how)
{
    const bool inLayer = layer != nullptr;
    const QPointer<QWidget> form(root);
    const QPointer<orvo::ModalLayer> dialog(layer);
    QWidget* window = root->window();
    const QList<QWidget*> filled = fieldsToFill(root);
    QAbstractButton* save = saveButton(root);
    if (filled.isEmpty() || !save) {
        ++m_notSent;
        return false;
    }
    const QPointer<QWidget> field(filled.first());
    const QString fieldName = describe(field);
    // Typing may redraw the form: a field gone meanwhile is left.
    const QList<QPointer<QWidget>> toFill(filled.begin(), filled.end());
    for (const QPointer<QWidget>& fill : toFill) {
        if (!fill || !fill->isVisible() || !form)
            continue;
        clickAlone(fill);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : fill.data();
        QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(focus, fieldText(fill).isEmpty() ? kFill : QLatin1Char(' ') + kFill);
    }
    settle(50);
    if (!field || !form || !isForm(root)) {
        ++m_notSent;
        return false;
    }
    if (server())
        server()->control(QStringLiteral("clear-requests"));
    holdNextWrite();
    LayerWatch watch;
    clickAlone(save);
    // The save may ask first (a confirmation over the form): it is confirmed.
    QElapsedTimer waited;
    waited.start();
    int held = 0;
    while (waited.elapsed() < kSendWaitMs && (held = heldRequests()) == 0) {
        settle(50);
        orvo::ModalLayer* top = openLayerOver(window);
        if (top && top != layer && top->content()) {
            if (auto* confirm = top->findChild<QAbstractButton*>(QStringLiteral("confirmButton")); confirm && shownAndEnabled(confirm))
                clickAlone(confirm);
        }
    }
    if (qEnvironmentVariableIsSet("ORVO_HELD_SAVE_TRACE")) {
        for (QWidget* f : textFields(root))
            std::fprintf(stderr, "  %s = \"%s\"%s\n", qPrintable(describe(f)), qPrintable(fieldText(f).left(40)), f == field ? " (typed on)" : "");
        std::fprintf(stderr, "  pressed %s; held %d; focus %s\n", qPrintable(describe(save)), held,
                     QApplication::focusWidget() ? qPrintable(describe(QApplication::focusWidget())) : "none");
    }
    if (held == 0) {
        // Kept back by the form's own check (or sent nothing that can be held): nothing to lose.
        ++m_notSent;
        release();
        closeLeftovers(watch.opened, {});
        settle(50);
        return !writesSent().isEmpty();
    }
    if (!stillOpen(form, dialog, inLayer)) {
        // Closed with what it holds before anything was sent (a dialog that hands its values to
        // whoever opened it, which saves them): no form that saves while open.
        ++m_notSent;
        release();
        closeLeftovers(watch.opened, {});
        settle(50);
        return true;
    }
    ++m_held;

    // Keys where the keyboard is now: none may close the form or send anything more.
    for (const auto key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_A, Qt::Key_Escape}) {
        QWidget* focus = QApplication::focusWidget();
        const QString where = focus ? describe(focus) : QStringLiteral("the window");
        QTest::keyClick(focus ? focus : window, key);
        settle(60);
        if (!stillOpen(form, dialog, inLayer)) {
            fault(how, QStringLiteral("%1 on %2 closed the form while its save ran").arg(QKeySequence(key).toString(), where));
            break;
        }
    }
    const QMap<QString, int> writes = writesSent();
    for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
        if (it.value() > 1 || writes.size() > 1)
            fault(how, QStringLiteral("a key pressed while the save ran sent %1").arg(it.key()));
    }

    // Back into the field, typing on.
    bool typedIn = false;
    QString typed;
    if (field && field->isVisible() && stillOpen(form, dialog, inLayer)) {
        clickAlone(field);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field.data(), Qt::Key_End, Qt::ControlModifier);
        const QString before = fieldText(field);
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : field.data(), kTypedOn);
        typed = field ? fieldText(field) : QString();
        typedIn = field && typed != before;
    }
    release();
    waited.restart();
    while (waited.elapsed() < kEndWaitMs && heldRequests() > 0)
        settle(50);
    settle(400);
    if (typedIn) {
        const bool kept = field && field->isVisible() && stillOpen(form, dialog, inLayer) && fieldText(field).contains(kTypedOn);
        const QList<QJsonObject> writes = writeRequests();
        const bool sent = std::any_of(writes.begin(), writes.end(), [](const QJsonObject& w) {
            return w.value(QStringLiteral("body_text")).toString().contains(kTypedOn.trimmed());
        });
        if (!kept && !sent)
            fault(how, QStringLiteral("\"%1\" typed into %2 while the save ran was dropped").arg(kTypedOn.trimmed(), fieldName));
    }
    closeLeftovers(watch.opened, {});
    settle(50);
    return true;
}

bool HeldSaveCheck::press(const Target& target, QWidget* pageRoot)
{
    const QPointer<QWidget> root(pageRoot);
    QWidget* window = root->window();
    orvo::ModalLayer* before = openLayerOver(window);
    const QPointer<orvo::ModalLayer> beforeLayer(before);
    const QSet<QWidget*> windowsBefore = shownWindows();
    const QStringList actionsBefore = names(actionsOf(root));
    if (server())
        server()->control(QStringLiteral("clear-requests"));
    LayerWatch watch;
    ExecCloser unblock(kOpenWaitMs);
    ++m_pressed;
    eventClock() += 10 * QApplication::doubleClickInterval();
    if (!target.widget)
        return false;
    clickAt(window, target.widget->mapTo(window, target.pos));
    settle(kOpenWaitMs);
    unblock.stop();
    bool wrote = false;
    orvo::ModalLayer* opened = openLayerOver(window);
    if (opened && opened != before && opened->content() && isForm(opened->content()))
        wrote = tryForm(opened->content(), opened, m_page + QStringLiteral(", after ") + target.name);
    wrote = wrote || !writesSent().isEmpty();
    closeLeftovers(watch.opened, windowsBefore);
    settle(60);
    const bool pageDialogClosed = !beforeLayer || beforeLayer->isFinished() || !beforeLayer->isVisible();
    return wrote || (before && pageDialogClosed) || !root || !window->isVisible() || names(actionsOf(root)) != actionsBefore;
}

bool HeldSaveCheck::probe(QWidget* page, QSize size)
{
    m_built = true;
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page->window());
    settle();
    QPointer<orvo::ModalLayer> layer = orvo::ModalLayer::topmost(page);
    QWidget* formRoot = layer ? layer->content() : page;
    if (!m_pageFormTried) {
        m_pageFormTried = true;
        const bool hadLayer = layer;
        if (isForm(formRoot) && tryForm(formRoot, layer, m_page))
            return true;  // built again for its actions
        // The form may have closed itself all the same: the page is built again then.
        if (hadLayer && (!layer || layer->isFinished()))
            return true;
    }
    QPointer<QWidget> root = layer ? layer->panel() : page;
    const QList<Target> targets = actionsOf(root);
    bool changed = false;
    while (m_next < targets.size() && !changed && root) {
        const Target& target = targets.at(m_next++);
        if (target.widget && target.widget->isVisible() && target.widget->isEnabled())
            changed = press(target, root);
    }
    m_done = m_next >= targets.size();
    return true;
}

void HeldSaveCheck::forms_data()
{
    QTest::addColumn<int>("page");
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        QTest::newRow(qPrintable(m_pages.at(i).name)) << int(i);
}

void HeldSaveCheck::forms()
{
    QFETCH(int, page);
    const Page& shown = m_pages.at(page);
    m_page = shown.name;
    m_next = 0;
    m_done = false;
    m_pageFormTried = false;
    m_faults.clear();
    // Bounded: a page whose actions keep changing it is built at most this often.
    for (int build = 0; build < 80 && !m_done; ++build) {
        m_built = false;
        applyLanguage();
        const bool ok = shown.render(QString(), shown.name);
        QVERIFY2(ok && m_built, "the page was not built");
    }
    release();
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1Char('\n'))));
}

}  // namespace

int runHeldSaveCheck(int argc, char* argv[])
{
    CheckArgs args = parseCheckArgs(argc, argv, {QStringLiteral("--part")});
    // --part K/N keeps the K-th of every N pages, so that a long group runs as N tests side by side.
    if (const QStringList part = args.values.value(QStringLiteral("--part")); !part.isEmpty()) {
        const QStringList kn = part.first().split(QLatin1Char('/'));
        const int k = kn.value(0).toInt();
        const int n = kn.value(1).toInt();
        if (kn.size() != 2 || n < 1 || k < 1 || k > n) {
            std::fprintf(stderr, "--part takes K/N, 1 <= K <= N\n");
            return 2;
        }
        QList<Page> kept;
        for (qsizetype i = 0; i < args.pages.size(); ++i) {
            if (i % n == k - 1)
                kept << args.pages.at(i);
        }
        args.pages = kept;
    }
    if (args.pages.isEmpty()) {
        std::fprintf(stderr, "no page in the groups or names given\n");
        return 2;
    }
    const bool onlyTyping = args.testArgs.removeAll(QStringLiteral("--typing")) > 0;
    const bool onlyEnter = args.testArgs.removeAll(QStringLiteral("--enter")) > 0;
    HeldSaveCheck check(std::move(args.pages), !onlyEnter || onlyTyping, !onlyTyping || onlyEnter);
    return QTest::qExec(&check, args.testArgs);
}

}  // namespace screens

#include "held_save_check.moc"
