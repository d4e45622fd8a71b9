// An open dialog relabels on a language change as the page behind it does: the title, the
// fields' captions, the buttons and whatever texts its form set itself read in the new language,
// while what was typed, the chosen entries and where the keyboard is stay; a text the dialog's
// owner set from outside the lookups stays.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/warehouse/warehouse_form_state.h"
#include "screens/warehouse/warehouse_form_view.h"
#include "theme/theme.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/saving_form_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

void switchTo(const QString& lang)
{
    test::runTask(i18n::L10n::instance().setLanguage(lang));
    QCoreApplication::processEvents();
}

// The caption whose buddy is `field`.
QLabel* captionOf(QWidget* form, QWidget* field)
{
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->buddy() == field)
            return label;
    }
    return nullptr;
}

QString textOf(const char* key) { return i18n::tr(QString::fromLatin1(key)); }

// A control a form puts on its dialog, made in the language in effect, and how it reads.
struct Control {
    std::function<QWidget*()> make;
    // What the control shows; after a switch it must read as `expected` gives in the new language.
    std::function<QString(QWidget*)> read;
    std::function<QString()> expected;
};

QString typingOf(const QString& names) { return i18n::trCount(QStringLiteral("chat.isTyping"), 1).replace(QStringLiteral("{names}"), names); }

Control controlOf(const QString& kind)
{
    const auto labelText = [](QWidget* w) { return static_cast<QLabel*>(w)->text(); };
    const auto labelled = [labelText](std::function<QString()> text) {
        return Control{[text] { return new QLabel(text()); }, labelText, text};
    };
    if (kind == "check box")
        return {[] { return new QCheckBox(textOf("common.selectAll")); },
                [](QWidget* w) { return static_cast<QCheckBox*>(w)->text(); }, [] { return textOf("common.selectAll"); }};
    if (kind == "list entries")
        // The program's own choices relabel, a name from the server stays; the chosen entry and
        // every entry's data stay.
        return {[] {
                    auto* combo = new QComboBox;
                    combo->addItem(textOf("common.add"), 11);
                    combo->addItem(QStringLiteral("Main store"), 12);
                    combo->addItem(textOf("common.page"), 13);
                    combo->setCurrentIndex(2);
                    return combo;
                },
                [](QWidget* w) {
                    auto* combo = static_cast<QComboBox*>(w);
                    QStringList shown;
                    for (int i = 0; i < combo->count(); ++i)
                        shown << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
                    return shown.join(QLatin1Char('|')) + QStringLiteral(" @") + QString::number(combo->currentIndex());
                },
                [] {
                    return textOf("common.add") + QStringLiteral("=11|Main store=12|") + textOf("common.page") + QStringLiteral("=13 @2");
                }};
    if (kind == "section heading")
        return labelled([] { return textOf("settings.desktop"); });
    if (kind == "field hint") {
        // The hint relabels; what the user typed stays, even when it is one of the program's words.
        auto typed = std::make_shared<QString>();
        return {[typed] {
                    auto* field = new QLineEdit;
                    field->setPlaceholderText(textOf("settings.desktopNotifs"));
                    *typed = textOf("common.save");
                    field->setText(*typed);
                    return field;
                },
                [](QWidget* w) {
                    auto* field = static_cast<QLineEdit*>(w);
                    return field->placeholderText() + QLatin1Char('|') + field->text();
                },
                [typed] { return textOf("settings.desktopNotifs") + QLatin1Char('|') + *typed; }};
    }
    if (kind == "group title")
        return {[] { return new QGroupBox(textOf("settings.desktop")); },
                [](QWidget* w) { return static_cast<QGroupBox*>(w)->title(); }, [] { return textOf("settings.desktop"); }};
    if (kind == "tool tip")
        return {[] {
                    auto* button = new QToolButton;
                    button->setToolTip(textOf("common.deselectAll"));
                    return button;
                },
                [](QWidget* w) { return w->toolTip(); }, [] { return textOf("common.deselectAll"); }};
    if (kind == "text with a value")
        return labelled([] { return textOf("notif.toastMany").replace(QStringLiteral("{n}"), QStringLiteral("7")); });
    if (kind == "count")
        return labelled([] { return i18n::trCount(QStringLiteral("common.selected"), 3); });
    if (kind == "count with a name")
        return labelled([] { return typingOf(QStringLiteral("Anna")); });
    if (kind == "caption with a mark")
        return labelled([] { return textOf("common.name") + QStringLiteral(" *"); });
    // A name from the server.
    return labelled([] { return QStringLiteral("Main store"); });
}

}  // namespace

class DialogRelabelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    void openFormRelabels_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("en to ru") << QStringLiteral("en") << QStringLiteral("ru");
        QTest::newRow("ru to hy") << QStringLiteral("ru") << QStringLiteral("hy");
        QTest::newRow("hy to en") << QStringLiteral("hy") << QStringLiteral("en");
    }
    // A warehouse form opened in one language reads in the other after the switch, and twice
    // over (the second switch finds the texts the first one set); the typed name, the focus in
    // the code field and its cursor stay.
    void openFormRelabels()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        switchTo(from);
        auto window = test::makeWindow();
        WarehouseFormView* form = nullptr;
        auto shown = showSavingForm(window.get(), [&form](ModalLayer&) -> QWidget* {
            return form = new WarehouseFormView(new WarehouseFormState(std::nullopt, {}, {}));
        });
        QVERIFY(form);
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("name"));
        auto* code = form->findChild<QLineEdit*>(QStringLiteral("code"));
        QVERIFY(name && code);
        QTest::keyClicks(name, QStringLiteral("Main store"));
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("W-1"));
        code->setCursorPosition(1);
        QTRY_COMPARE(QApplication::focusWidget(), code);
        const QString oldTitle = form->header()->title();
        QCOMPARE(oldTitle, textOf("act.newWarehouse"));

        for (const QString& lang : {to, from}) {
            switchTo(lang);
            QVERIFY(form->header()->title() != oldTitle || lang == from);
            QCOMPARE(form->header()->title(), textOf("act.newWarehouse"));
            QCOMPARE(captionOf(form, name)->text(), textOf("common.name") + QStringLiteral(" *"));
            QCOMPARE(captionOf(form, code)->text(), textOf("wh.code"));
            QCOMPARE(form->mainButton()->label(), textOf("common.save"));
            QCOMPARE(form->mainButton()->text(), textOf("common.save"));
            QCOMPARE(form->cancelButton()->text(), textOf("common.cancel"));
            QCOMPARE(name->text(), QStringLiteral("Main store"));
            QCOMPARE(code->text(), QStringLiteral("W-1"));
            QCOMPARE(code->cursorPosition(), 1);
            QCOMPARE(QApplication::focusWidget(), code);
        }
        QVERIFY(ModalLayer::topmost(window.get())->requestClose());
        QCOMPARE(test::runTask(std::move(shown)), std::nullopt);
    }

    // The unsaved-edits question relabels its title and its three buttons.
    void openQuestionRelabels()
    {
        switchTo(QStringLiteral("en"));
        auto window = test::makeWindow();
        auto asked = askSaveChanges(window.get());
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        switchTo(QStringLiteral("ru"));
        QCOMPARE(layer->findChild<ElidedLabel*>(QStringLiteral("confirmTitle"))->fullText(), textOf("common.unsavedTitle"));
        QCOMPARE(layer->findChild<QPushButton*>(QStringLiteral("confirmButton"))->text(), textOf("common.save"));
        QCOMPARE(layer->findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(), textOf("common.cancel"));
        QCOMPARE(layer->findChild<QPushButton*>(QStringLiteral("alternativeButton"))->text(), textOf("common.discard"));
        layer->requestClose();
        test::runTask(std::move(asked));
    }

    void formTextsRelabel_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"check box", "list entries", "section heading", "field hint", "group title", "tool tip",
                                 "text with a value", "count", "count with a name", "caption with a mark", "server text"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    // Texts a form sets on its own controls follow the language while the dialog stays open,
    // over two switches in a row; a text with values is made again with the same values.
    void formTextsRelabel()
    {
        QFETCH(QString, kind);
        const Control control = controlOf(kind);
        switchTo(QStringLiteral("hy"));
        auto window = test::makeWindow();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        QWidget* made = control.make();
        column->addWidget(made);
        const QString before = control.read(made);
        QCOMPARE(before, control.expected());
        auto* layer = new ModalLayer(window.get());
        layer->setContent(content, true);
        auto run = runModal(layer);
        for (const QString& lang : {QStringLiteral("ru"), QStringLiteral("en")}) {
            switchTo(lang);
            QCOMPARE(control.read(made), control.expected());
        }
        if (kind != "server text")
            QVERIFY(control.read(made) != before);
        layer->closeWithoutValue();
        test::runTask(std::move(run));
    }

    // A title that no lookup gave (a record's name) stays as it is, and so does a caption its
    // owner set again after the kit made it.
    void outsideTextsStay()
    {
        switchTo(QStringLiteral("en"));
        DialogHeader header(textOf("act.editWarehouse"));
        header.setTitle(QStringLiteral("Main store"));
        QWidget holder;
        auto* field = new QLineEdit(&holder);
        QVBoxLayout* column = captionedField(textOf("wh.code"), field);
        column->setParent(nullptr);
        delete column;
        QLabel* made = captionOf(&holder, field);
        QVERIFY(made);
        made->setText(QStringLiteral("Code of Main store"));
        switchTo(QStringLiteral("ru"));
        QCOMPARE(header.title(), QStringLiteral("Main store"));
        QCOMPARE(made->text(), QStringLiteral("Code of Main store"));
    }
};

QTEST_MAIN(DialogRelabelTest)
#include "test_dialog_relabel.moc"
