#pragma once

#include "core/controls/qyv_table.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "sources/exchange/text_import/simple_table_controller.h"
#include "support/file_bytes.h"
#include "support/mouse_clicks.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Text typed into an editable box as a person does: all selected, then the keys.
inline void TypeTimeFormat(QComboBox &Box, const QString &Text)
{
    QLineEdit *edit = Box.lineEdit();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(edit, &selectAll);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &erase);
    for (const QChar c : Text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &key);
    }
}

// A push button takes a click anywhere; a check box or radio button only on its mark or its text,
// which lie at its left end when a layout makes it wider.
inline void ClickWizardButton(QAbstractButton &Button)
{
    const bool marked = qobject_cast<QCheckBox *>(&Button) || qobject_cast<QRadioButton *>(&Button);
    ClickLeft(Button, marked ? QPoint(6, Button.height() / 2) : Button.rect().center());
}

// An entry of a box chosen as a person does with the keyboard: the arrow keys from where it is.
inline void ChooseEntry(QComboBox &Box, int Index)
{
    const Qt::Key key = Index < Box.currentIndex() ? Qt::Key_Up : Qt::Key_Down;
    for (int guard = Box.count(); Box.currentIndex() != Index && guard >= 0; --guard) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Box, &press);
    }
}

// A click on the header of a preview column (from 1).
inline void ClickPreviewColumn(TfrmImportWizard &Wizard, int Column)
{
    QHeaderView &header = *Wizard.GetgrdPreview()->horizontalHeader();
    const int along = header.sectionViewportPosition(Column - 1) + header.sectionSize(Column - 1) / 2;
    ClickLeft(*header.viewport(), QPoint(along, 5));
}

// A wizard on a file of its own, in a settings sandbox, with the UI services recorded. The
// preview is refreshed by the test (Refresh) where the wizard's timer would do it.
class ImportWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeSettingsPaths(QString::fromLatin1(IntensiveCareEditionName));
        auto services = std::make_unique<RecordingUIServices>();
        ui = services.get();
        SetUIServices(std::move(services));
    }
    void TearDown() override
    {
        wizard.reset();
        SetUIServices(nullptr);
    }

    QString WriteInput(const QByteArray &bytes)
    {
        const QString path = dir.filePath("table.txt");
        WriteFileBytes(path, bytes);
        return path;
    }

    // A new wizard on bytes, shown and started; the delimiters are those set in Step 1 by the
    // test.
    void Start(const QByteArray &bytes)
    {
        wizard = std::make_unique<TfrmImportWizard>();
        wizard->FullFileName = WriteInput(bytes);
        wizard->show();
        ASSERT_TRUE(wizard->StartWizard());
    }

    void Refresh()
    {
        wizard->UpdateActions();
        wizard->RefreshPreview();
    }

    // Semicolons in Step 1, then to Step 3 with a fresh preview.
    void StartAtStep3(const QByteArray &bytes)
    {
        Start(bytes);
        wizard->GetcbSemicolon()->click();
        wizard->btnNextClick();
        wizard->btnNextClick();
        Refresh();
        ASSERT_EQ(wizard->GetCurrentStep(), sStep3);
    }

    QString Cell(int row, int col) const { return wizard->TableController().GetCellData(row, col); }

    // A press on the column header of the first column, a move to the second and a release, as
    // the mouse sends them to the header.
    void DragColumnHeaders(int first, int last)
    {
        QHeaderView *header = wizard->GetgrdPreview()->horizontalHeader();
        SendMouse(header->viewport(), QEvent::MouseButtonPress, SectionCentre(header, first - 1));
        SendMouse(header->viewport(), QEvent::MouseMove, SectionCentre(header, last - 1));
        SendMouse(header->viewport(), QEvent::MouseButtonRelease, SectionCentre(header, last - 1));
    }
    void DragRowHeaders(int first, int last)
    {
        QHeaderView *header = wizard->GetgrdPreview()->verticalHeader();
        SendMouse(header->viewport(), QEvent::MouseButtonPress, SectionCentre(header, first - 1));
        SendMouse(header->viewport(), QEvent::MouseMove, SectionCentre(header, last - 1));
        SendMouse(header->viewport(), QEvent::MouseButtonRelease, SectionCentre(header, last - 1));
    }
    void ClickColumnHeader(int column) { DragColumnHeaders(column, column); }

    static QPoint SectionCentre(QHeaderView *header, int section)
    {
        const int along = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        return header->orientation() == Qt::Horizontal ? QPoint(along, 5) : QPoint(5, along);
    }
    static void SendMouse(QWidget *target, QEvent::Type type, QPoint pos)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    void ChooseFormat(TCellDataFormat format) { wizard->GetFormatButton(format)->click(); }

    static std::vector<double> Ys(const TSerieObject &series)
    {
        std::vector<double> ys;
        for (const auto &point : series.GetDataSet()->GetPoints())
            ys.push_back(point->YValue);
        return ys;
    }
    static std::vector<double> Xs(const TSerieObject &series)
    {
        std::vector<double> xs;
        for (const auto &point : series.GetDataSet()->GetPoints())
            xs.push_back(point->XValue);
        return xs;
    }

    SettingsSandbox sandbox;
    QTemporaryDir dir;
    RecordingUIServices *ui = nullptr;
    std::unique_ptr<TfrmImportWizard> wizard;
};
