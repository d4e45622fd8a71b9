// An open dialog relabels on a language change as the page behind it does: the title, the
// fields' captions and the buttons the kit made read in the new language, while what was typed
// and where the keyboard is stay; a text the dialog's owner set from outside the lookups stays.

#include "app_fixture.h"
#include "task_runner.h"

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

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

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
