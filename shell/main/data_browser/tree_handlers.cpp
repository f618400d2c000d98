// What the data browser's tree does as the person works in it: opening and dragging its items,
// expanding, sorting and renaming its nodes; and the parameter presets its controller consults.

#include "shell/main/data_browser/data_browser_part.h"

#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_saved_files.h"
#include "core/browse/browse_variables.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_browser/parameter_presets.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/web/inet_browser.h"
#include "sources/readers/disc/disc_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimer>

namespace {

// Whether the path names the folder part only ("/data/" rather than "/data/file").
QString FolderPartWithSeparator(const QString &Path)
{
    // A path that ends in a slash is kept whole, otherwise its last part is cut off. A bare "file"
    // becomes "./", since QFileInfo gives "." as its folder.
    QString folder = Path.endsWith(QLatin1Char('/')) ? Path : QFileInfo(Path).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString PathOfItem(const TBrowseItem *Item)
{
    // Climbs from the item through its fathers to the nearest one of a kind listed here and takes
    // its path; items of other kinds are passed over. A null item, or a chain without such a
    // father, gives an empty string.
    for (; Item; Item = Item->GetFather()) {
        if (dynamic_cast<const TVariable *>(Item) || dynamic_cast<const TFolder *>(Item) ||
            dynamic_cast<const TPatient *>(Item))
            return static_cast<const TDiscBrowseItem *>(Item)->GetPath();
        if (const auto *top = dynamic_cast<const TTopFolder *>(Item))
            return FolderPartWithSeparator(top->GetPath());
    }
    return {};
}

// Why a rename left the name as it was, or nothing when the person changed nothing.
QString WhyNotRenamed(const TBrowseItem *Item, const QString &Old, const QString &Typed)
{
    if (Typed == Old)
        return QString();
    // A patient's typed name of one character or none gives an empty text, and the caller then
    // shows no message.
    if (const auto *patient = dynamic_cast<const TPatient *>(Item))
        return Typed.size() > 1 ? TfrmMain::tr("The new name could not be written into the patient's folder %1.")
                                      .arg(QDir::toNativeSeparators(patient->GetPath()))
                                : QString();
    const auto *disc = dynamic_cast<const TDiscBrowseItem *>(Item);
    if (!disc)
        return TfrmMain::tr("\"%1\" cannot be renamed.").arg(Old);
    const bool folder = dynamic_cast<const TFolder *>(Item) != nullptr;
    // path is the folder that holds the entry, ending in a slash. For the folder "/data/old/" the
    // trailing separator must go first: QFileInfo then gives "/data", while with the separator it
    // would give "/data/old".
    const QString path =
        folder ? QFileInfo(ExcludeTrailingPathDelimiter(disc->GetPath())).path() + QLatin1Char('/') : disc->GetPath();
    const QString oldName = folder ? QDir(disc->GetPath()).dirName() : disc->GetFileName();
    // A file keeps its extension, whatever follows the last dot typed.
    const QString stem = folder ? Typed : RenamedFileName(QString(), Typed);
    const QString newName = folder ? Typed : RenamedFileName(oldName, Typed);
    // Tested before the disk is asked about path + newName, so that a typed separator cannot make
    // that check look in another folder.
    if (!IsPlainEntryName(stem))
        return TfrmMain::tr("\"%1\" is not a name a file or folder can have.").arg(Typed);
    // With "report.txt" renamed to "report.doc", the stem is "report" and newName is "report.txt"
    // again. The part of newName after the stem, ".txt", is the extension named in the message.
    if (newName == oldName)
        return TfrmMain::tr("The name stays \"%1\": a file keeps its extension \"%2\".")
            .arg(oldName, newName.mid(stem.size()));
    if (QFileInfo::exists(path + newName))
        return TfrmMain::tr("\"%1\" could not be renamed: \"%2\" exists already in %3.")
            .arg(oldName, newName, QDir::toNativeSeparators(path));
    // Reached when none of the causes above applies; the text then names no reason.
    return TfrmMain::tr("\"%1\" could not be renamed to \"%2\".").arg(oldName, newName);
}

} // namespace

void TDataBrowserPart::TreeView1DblClick()
{
    const TTreeNode *node = FTreeViewAdapter->GetSelected();
    // A double click on a variable is handled as a drop of the selected node on the main window.
    // The zeros are harmless: coordinates are read only for drops on the tree itself.
    if (node && dynamic_cast<TVariable *>(node->GetData()))
        TreeView1EndDrag(FTreeView1, &FWindow, 0, 0);
}

QObject *TDataBrowserPart::DropTargetOf(QObject *Widget) const
{
    if (Widget == &FWindow)
        return &FWindow;
    if (TfrmINetBrowser *web = TfrmINetBrowser::OfControlWidget(Widget))
        return &web->WebBrowser.Widget();
    // Within the work area: the plot control, else its plot window, else the work area itself.
    for (QObject *at = Widget; at && at != &FWindow; at = at->parent()) {
        // The walk goes from the inside out, so a plot control is found before the plot window
        // around it.
        if (dynamic_cast<TQyvObjectPlot *>(at) || dynamic_cast<TPlotMDIChild *>(at))
            return at;
        if (at == &FWindow.Frame().MDIArea())
            return &FWindow;
    }
    // A widget outside the work area, or a null one, takes no drop; TreeView1EndDrag stops on this
    // null.
    return nullptr;
}

void TDataBrowserPart::TreeView1EndDrag(QObject *Sender, QObject *Target, int32_t X, int32_t Y)
{
    THourglass hourglass;
    if (Sender != FTreeView1 || !Target)
        return;
    TTreeNode *dragged = FTreeViewAdapter->GetSelected();
    // The event may name the tree or its viewport, the inner widget that Qt scroll areas draw on;
    // both mean a move within the tree, which loads no data.
    if (Target == FTreeView1 || Target == FTreeView1->viewport()) {
        FTreeViewController1->DragDropNode(dragged, FTreeView1->NodeAt(X, Y));
        return;
    }
    QObject *target = DropTargetOf(Target);
    if (!target || !dragged || !dragged->GetData())
        return;
    TBrowseItem *item = dragged->GetData();
    // Set before any data is loaded or shown, so that what the drop changes falls inside one
    // transaction of the undo list.
    FWindow.DataRoad().UndoList().SetInTransaction(true);
    WhileDroppedOn(target, [&] {
        try {
            TGetDataResultList list;
            // Starts as series; the caption is filled only if the type reads gdrtPlot after
            // GetData. For a plot file "run.1.dat" it is "run.1", as completeBaseName drops just
            // the last extension.
            TGetDataResultType resultType = gdrtSeries;
            if (FTreeViewController1->GetData(item, list, false, resultType)) {
                QString caption;
                if (const auto *disc = dynamic_cast<const TDiscBrowseItem *>(item); disc && resultType == gdrtPlot)
                    caption = QFileInfo(disc->GetFileName()).completeBaseName();
                FWindow.DataRoad().ShowDataObjects(caption, list, target, resultType);
            }
        } catch (const std::exception &) {
            UIServices().ShowMessage(QCoreApplication::translate("TfrmMain", "Could not open"), mtCustom);
        }
        // Stands after the catch, so that a load that failed with a std::exception also ends the
        // transaction.
        FWindow.DataRoad().UndoList().SetInTransaction(false);
    });
}

bool TDataBrowserPart::TreeView1DragOver(QObject *Source, int32_t X, int32_t Y)
{
    TTreeNode *node = FTreeView1->NodeAt(X, Y);
    // Over empty space there is no node, and the drop is refused without asking the controller.
    return node && FTreeViewController1->DropAccept(Source, node);
}

void TDataBrowserPart::TreeView1Expanding(TTreeNode *Node)
{
    THourglass hourglass;
    FTreeViewController1->ExpandOneLevel(Node);
    // Sorting has to follow the expansion, which is what brings in the children to be sorted.
    FTreeViewAdapter->SortChildren(Node);
}

void TDataBrowserPart::TreeView1Collapsing(TTreeNode *Node)
{
    THourglass hourglass;
    FTreeViewController1->CollapseUnderThisLevel(Node);
}

int32_t TDataBrowserPart::TreeView1Compare(const TTreeNode *Node1, const TTreeNode *Node2)
{
    const TBrowseItem *item1 = Node1 ? Node1->GetData() : nullptr;
    const TBrowseItem *item2 = Node2 ? Node2->GetData() : nullptr;
    // A missing node or a node without an item compares as equal, so the comparison never reads
    // through null.
    if (!item1 || !item2)
        return 0;
    // The level decides before the caption: an item of level 1 against one of level 3 gives -2,
    // whatever they are called.
    if (const int32_t levels = item1->GetLevel() - item2->GetLevel(); levels != 0)
        return levels;
    // Top folders of one level compare as equal, so their captions do not order them.
    if (dynamic_cast<const TTopFolder *>(item1) && dynamic_cast<const TTopFolder *>(item2))
        return 0;
    // Compares by character code, so "Zoo" comes before "apple".
    return item1->GetCaption().compare(item2->GetCaption(), Qt::CaseSensitive);
}

bool TDataBrowserPart::TreeView1Editing(TTreeNode *Node) { return FTreeViewController1->CanThisNodeBeRenamed(Node); }

bool TDataBrowserPart::TreeView1Edited(TTreeNode *Node, QString &S)
{
    const QString old = FTreeViewAdapter->GetText(Node);
    const auto *richText = Node ? dynamic_cast<const TRichTextFile *>(Node->GetData()) : nullptr;
    // Taken before the rename, because afterwards the item gives its new name and the open windows
    // could no longer be matched by their old one.
    const QString oldFile = richText ? richText->GetPath() + richText->GetFileName() : QString();
    if (FTreeViewController1->RenameNode(Node, S)) {
        // The windows showing the file follow it to its new name.
        if (richText)
            for (QMdiSubWindow *window : FWindow.Frame().MDIArea().subWindowList())
                if (auto *shown = dynamic_cast<TRichEditMDIChild *>(window); shown && shown->FileName == oldFile)
                    shown->SetFileName(richText->GetPath() + richText->GetFileName());
        return true;
    }
    // Asked while S still holds the typed text; the next line puts the old name back for the
    // editor to show.
    const QString why = WhyNotRenamed(Node ? Node->GetData() : nullptr, old, S);
    S = old;
    // After the edit has ended: a message box inside it would end it once more.
    if (!why.isEmpty())
        QTimer::singleShot(0, &FWindow, [why] { UIServices().ShowMessage(why, mtInformation); });
    return false;
}

void TDataBrowserPart::TreeView1KeyDown(int Key)
{
    if (Key != Qt::Key_F2)
        return;
    if (TTreeNode *node = FTreeViewAdapter->GetSelected())
        FTreeViewAdapter->EditText(node);
}

void TDataBrowserPart::TreeView1MouseDown(Qt::MouseButton Button, int32_t X, int32_t Y)
{
    if (Button != Qt::RightButton)
        return;
    // A right click selects the node under the pointer, so that what works on the selection then
    // means that node. A click on empty space leaves the selection as it was.
    if (TTreeNode *node = FTreeView1->NodeAt(X, Y))
        FTreeViewAdapter->SetSelected(node);
}

void TDataBrowserPart::TreeViewController1Parameter(const QString &ParameterSourceName, const QString &ParameterID,
                                                    const QString &ParameterSourceUnit)
{
    // The presets belong to the state control and are changed in place, so the next unit or name
    // lookup below already sees the result.
    NoteParameterInPresets(FWindow.Frame().VorelStateControl()->GetListOfParameterAxisScale(),
                           FWindow.DataRoad().UnitConverter1(), ParameterSourceName, ParameterID, ParameterSourceUnit);
}

void TDataBrowserPart::TreeViewController1GetPreferredUnit(const QString &ParameterName, const QString &ParameterID,
                                                           const QString &, QString &UnitToUse)
{
    // The source's unit, the unnamed argument, plays no part. UnitToUse must come in holding the
    // fallback, as it stays when no preset fits.
    PreferredUnitFromPresets(FWindow.Frame().VorelStateControl()->GetListOfParameterAxisScale(), ParameterName,
                             ParameterID, UnitToUse);
}

void TDataBrowserPart::TreeViewController1GetParameterNameFromParameterID(const QString &ParameterID,
                                                                          QString &ParameterName)
{
    // ParameterName serves both ways: it is the name searched for when the ID is empty, and it
    // receives the display name found.
    DisplayNameFromPresets(FWindow.Frame().VorelStateControl()->GetListOfParameterAxisScale(), ParameterID,
                           ParameterName);
}

QString TDataBrowserPart::GetNameFromParameterID(const QString &ParameterID)
{
    return AnalyzerSubstanceName(ParameterID);
}

QString TDataBrowserPart::GetPathFromActiveTreeNode(const QString &DefaultPath) const
{
    const TTreeNode *node = FTreeViewAdapter->GetSelected();
    if (!node || !node->GetData())
        return DefaultPath;
    // The default covers only a missing selection or a node without an item. A selected item with
    // no path in its chain gives an empty string instead.
    return PathOfItem(node->GetData());
}
