/*
 * Reads care data files and serves them to the browse tree as folders, categories and data series
 * or a text summary. The entry points go through ReadCareFile, which keeps the occurrence lists of
 * the last file read, so the methods after it work on those cached lists and must not run before
 * it. While loading, the categorizations are pooled, and tree items refer to the pooled ones.
 * Browsing creates items that carry the file's path, and a later data request uses that path to
 * reload the file and find its list again by comparing content.
 */
#include "care/browse/care_event_reader.h"

#include "care/browse/care_browse_items.h"
#include "care/browse/care_events_switch.h"
#include "care/browse/rich_text_wrapper.h"
#include "care/care_log.h"
#include "care/category_series/category_data_set_orthogonal.h"
#include "care/category_series/category_series.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/engine/care_data_file.h"
#include "care/events/care_xml_values.h"
#include "care/events/categorization.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/value_care_events.h"
#include "care/occurrences/care_event_file_info.h"
#include "core/environment/log_master.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/series/serie.h"
#include "platform/base/tdatetime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

QString TrCareEventReader(const char *text) { return QCoreApplication::translate("TCareEventReader", text); }

const QString kLineBreak = QStringLiteral("\r\n");

// A new son of Father with Father's disc fields and identity.
template <typename T>
T *CreateSon(TDiscBrowseItem &Father, TBrowseItemList &ResultList, const QString &Caption, bool IsFolder)
{
    T *item = ResultList.Create<T>(&Father);
    // Copies the father's path and file name, which the son needs for its own call of
    // ReadCareFile. It comes first so that the caption and folder flag set below are not
    // overwritten.
    item->Assign(Father);
    item->SetCaption(Caption);
    item->SetIsFolder(IsFolder);
    return item;
}

// The last plain care group (not an orthogonal one) of the list with this caption.
TCareEventGroup *LastGroup(const TBrowseItemList &ResultList, const QString &Caption)
{
    for (int32_t i = ResultList.Count() - 1; i >= 0; --i) {
        auto *group = dynamic_cast<TCareEventGroup *>(ResultList[i]);
        // An orthogonal group is also a TCareEventGroup, so it has to be ruled out by name;
        // otherwise a group path entry captioned like a set would end up in that set's folder.
        if (group && !dynamic_cast<TCareEventGroupOrthogonal *>(group) && group->GetCaption() == Caption)
            return group;
    }
    return nullptr;
}

// Reuses the folder already listed under this caption, so that categorizations with the paths A/B
// and A/C share a single folder A.
TCareEventGroup *GroupFor(TDiscBrowseItem &Father, TBrowseItemList &ResultList, const QString &Caption,
                          int32_t GroupLevel)
{
    if (TCareEventGroup *group = LastGroup(ResultList, Caption))
        return group;
    auto *group = CreateSon<TCareEventGroup>(Father, ResultList, Caption, true);
    group->SetGroupLevel(GroupLevel);
    return group;
}

// The path's entries from Level down to 0 are the captions of Group and its ancestors, each of
// them a care group.
bool PathLeadsTo(const QStringList &Path, const TCareEventGroup &Group, int32_t Level)
{
    // Walks from the group up to the root of the path. For the path A/B and Level 1, the group
    // must be captioned B and its father A. Level must be below the path's length, which
    // BrowseGroup checks first.
    const TBrowseItem *node = &Group;
    for (int32_t l = Level; l >= 0; --l) {
        // A missing father fails the cast as well, so a tree shallower than the path ends in false
        // before the caption is read.
        if (!dynamic_cast<const TCareEventGroup *>(node) || node->GetCaption() != Path[l])
            return false;
        node = node->GetFather();
    }
    return true;
}

void AddCategory(TDiscBrowseItem &Father, TBrowseItemList &ResultList, TCategorization &Category)
{
    CreateSon<TCareEventCategory>(Father, ResultList, Category.GetLocalizedCategoryName(), false)
        ->SetCategory(&Category);
}

// Events with a freely typed text or number are left out of the orthogonal listing; the others can
// be listed under their short name.
bool ListsCareEvent(const TAbstractCareEvent &CareEvent)
{
    return !dynamic_cast<const TCustomTextCareEvent *>(&CareEvent) &&
           !dynamic_cast<const TCustomValueCareEvent *>(&CareEvent);
}

std::unique_ptr<TBrowseItem> CopyOf(const TBrowseItem &Item)
{
    // The item creates an empty object of its own kind, so the copy keeps the derived class; the
    // cast depends on that.
    std::unique_ptr<TObject> empty = Item.CreateEmptyObject();
    std::unique_ptr<TBrowseItem> copy(static_cast<TBrowseItem *>(empty.release()));
    copy->Assign(Item);
    return copy;
}

// The data set refers to (a copy of) the item, and the series is named after the parameter.
void NameSeries(TSerieObject &Series, TDiscBrowseItem &Item, const QString &ParameterName)
{
    // The name is set on the item before the copy is made, so that the copy in the data set
    // carries it too.
    Item.GetUniqueParameterInformation().SetParameterName(ParameterName);
    TQyvDataSet &dataSet = *Series.GetDataSet();
    dataSet.UpdateDataInformation(nullptr, nullptr);
    dataSet.SetVariable(CopyOf(Item));
    Series.SetCaption(ParameterName + QLatin1Char(' ') + Item.GetPatientID());
}

// The Y of a value-only entry, or nothing for an entry that names no care event of the set (a
// damaged or hand-made file).
bool NumericValue(const TCareEventOccurrencePoint &Point, const TCareEventSet &Set, double &Y)
{
    // Only the first selection and its single pick are looked at. Y is left alone when the answer
    // is false.
    if (Point.SelectionCount() == 0)
        return false;
    const auto *single = dynamic_cast<const TCareEventSelection *>(Point.GetCareEventSelections(0));
    const TAbstractPick *pick = single ? single->GetSelection() : nullptr;
    if (!pick)
        return false;
    // A typed number wins, as it is stored in the pick itself. Otherwise the pick only points to
    // an event of the set, and that event's fixed value is the Y.
    if (const auto *valuePick = dynamic_cast<const TCustomValuePick *>(pick)) {
        Y = valuePick->Value;
        return true;
    }
    const auto *careEvent = dynamic_cast<const TFixedValueCareEvent *>(pick->PickedCareEvent(Set));
    if (!careEvent)
        return false;
    Y = careEvent->GetValue();
    return true;
}

// A typed text or number is shown as entered; for other picks the event's short name stands in, or
// nothing if the pick names no event of the set.
QString SummaryPickText(const TAbstractPick &Pick, const TAbstractCareEvent *CareEvent)
{
    if (const auto *text = dynamic_cast<const TCustomTextPick *>(&Pick))
        return text->Text;
    if (const auto *value = dynamic_cast<const TCustomValuePick *>(&Pick))
        return FloatToStr(value->Value, CareUserFormatSettings());
    return CareEvent ? CareEvent->GetLocalizedShortName() : QString();
}

} // namespace

TCareEventReader::TCareEventReader(QObject *Owner)
    : TFileTypeReader(Owner), FVeltStreamParser(std::make_unique<TVeltStreamParser>())
{
}

TCareEventReader::~TCareEventReader() = default;

void TCareEventReader::ParseFile(TVeltStreamParser &Parser, const QString &FullFileName, bool Scan)
{
    Parser.OpenFile(FullFileName, Scan);
}

// Lists and the name, time and caption that identify them go together, so that a later file can't
// match a key whose lists are gone.
void TCareEventReader::ClearCache()
{
    FCareEventOccurrencesList.clear();
    FLastFullFileName.clear();
    FLastGroupCaption.clear();
    FLastFileTimestamp = 0;
}

// Runs in two passes: a scan that yields the tag and so the kind, then a full read unless the
// cache already holds this file unchanged. On failure Kind is cfkNone and Caption is empty.
bool TCareEventReader::ReadCareFile(const QString &FullFileName, TCareFileKind &Kind, QString &Caption)
{
    Caption.clear();
    Kind = cfkNone;
    const QFileInfo file(FullFileName);
    if (!file.isFile())
        return false;
    try {
        FVeltStreamParser->Clear();
        ParseFile(*FVeltStreamParser, FullFileName, true);
        // The tag is copied out before the parser is cleared for the full read.
        const QString tag = FVeltStreamParser->TagString;
        FVeltStreamParser->Clear();
        if (tag == kOngoingCareDataTag)
            Kind = cfkEpisodic;
        else if (tag == kOnceOnlyCareDataTag)
            Kind = cfkOnceOnly;
        else
            return false;

        double timestamp = 0;
        const QDateTime modified = file.lastModified();
        if (modified.isValid())
            timestamp = QDateTimeToDateTime(modified);
        else {
            // Without a valid modification time a change to the file can't be noticed. Forgetting
            // the name makes the comparison below fail, so such a file is read anew on each call.
            FLastFullFileName.clear();
            FLastGroupCaption.clear();
        }
        // Both the name, compared exactly, and the modification time have to match. The caption is
        // cached because the full read that delivers it is skipped here.
        if (FullFileName == FLastFullFileName && timestamp == FLastFileTimestamp) {
            Caption = FLastGroupCaption;
            return true;
        }
        // ReadWholeFile appends to the lists, so those of the previous file have to go first.
        ClearCache();
        ReadWholeFile(FullFileName, Caption);
        // The key is stored only after the read has succeeded; a read that raised leaves no key
        // behind.
        FLastFileTimestamp = timestamp;
        FLastFullFileName = FullFileName;
        return true;
    } catch (const std::exception &error) {
        FVeltStreamParser->Clear();
        // A read that broke off may have filled part of the lists, so the cache is dropped whole.
        // The error is logged and not passed on, and the caller just sees an unreadable file.
        ClearCache();
        Caption.clear();
        Kind = cfkNone;
        qCWarning(lcCare).noquote() << "Could not read the care data file" << LoggedFileName(FullFileName) << ":"
                                    << error.what();
        return false;
    }
}

void TCareEventReader::ReadWholeFile(const QString &FullFileName, QString &Caption)
{
    ParseFile(*FVeltStreamParser, FullFileName, false);
    // The records are moved out before Clear, so that they outlive the parser's contents.
    std::vector<std::unique_ptr<TObject>> records = std::move(FVeltStreamParser->GetResultList());
    FVeltStreamParser->Clear();
    for (std::unique_ptr<TObject> &record : records) {
        if (auto *list = dynamic_cast<TCareEventOccurrences *>(record.get())) {
            // A list without entries names no categorization; nothing shows it.
            if (list->Count() == 0 || !list->GetCategorization())
                continue;
            // Ownership moves from the record to a pointer of the list's own type; the cast above
            // has already proved the type.
            std::unique_ptr<TCareEventOccurrences> owned(static_cast<TCareEventOccurrences *>(record.release()));
            PoolList(*owned);
            // A stored list has an entry and a categorization. The browse and data methods count
            // on this and use GetCategorization without a test.
            FCareEventOccurrencesList.push_back(std::move(owned));
        } else if (const auto *info = dynamic_cast<const TCareEventFileInfo *>(record.get())) {
            // With several info records the last one gives the caption; with none it stays empty.
            FLastGroupCaption = info->TreeDisplayName;
            Caption = info->TreeDisplayName;
        }
    }
}

// Makes the list's entries share the pooled categorization, so that tree items can go on referring
// to it after the cache has moved to another file. Without a pool the list keeps what it read.
void TCareEventReader::PoolList(TCareEventOccurrences &List) const
{
    if (!CategoryPool)
        return;
    // From here the local vector owns what the list read. Whatever is not handed to the pool is
    // destroyed on return.
    std::vector<std::unique_ptr<TCategorization>> read = List.ReleaseReadCategorizations();
    TCategorization *first = List.GetCategorization();
    const auto own = std::find_if(read.begin(), read.end(), [first](const auto &c) { return c.get() == first; });
    // A categorization the list did not read itself is pooled already.
    TCategorization *pooled = own == read.end() ? first : CategoryPool->AddCategory(std::move(*own));
    // Each entry is redirected, since its old categorization may be destroyed with the vector or
    // replaced by an equal one in the pool.
    for (int32_t i = 0; i < List.Count(); ++i)
        List.GetItem(i)->Categorization = pooled;
}

bool TCareEventReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    // The suffix is in capitals because the name arrives in upper case. With care events switched
    // off no file is claimed.
    return GetCareEventsOn() && UpperCaseFullFileName.endsWith(QStringLiteral(".VRL"));
}

bool TCareEventReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    TCareFileKind kind = cfkNone;
    QString caption;
    if (!ReadCareFile(FullFileName, kind, caption))
        return false;
    TDiscBrowseItem *item = nullptr;
    // An episodic file needs at least one usable list to appear in the tree, while a once-only
    // file is shown even when it has none.
    if (kind == cfkEpisodic && !FCareEventOccurrencesList.empty())
        item = ResultList.Create<TCareEventFile>(FatherItem);
    else if (kind == cfkOnceOnly)
        item = ResultList.Create<TOnceOnlySummary>(FatherItem);
    else
        return false;
    const QFileInfo file(FullFileName);
    item->SetCaption(caption);
    // The slash is part of the stored path, because later calls simply join path and file name:
    // "/data/" and "a.vrl" give "/data/a.vrl".
    item->SetPath(file.absolutePath() + QLatin1Char('/'));
    item->SetFileName(file.fileName());
    item->SetFileTypeIdentifier(DoFileTypeReaderIdentifier());
    return true;
}

// Reads the file again, normally from the cache, since another file may have been read since the
// item was created. The answer is true even if nothing was added.
bool TCareEventReader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    TCareFileKind kind = cfkNone;
    QString caption;
    if (!ReadCareFile(BrowseItem->GetPath() + BrowseItem->GetFileName(), kind, caption) || kind != cfkEpisodic)
        return false;
    // Has to be tested before TCareEventGroup, its base class, which would otherwise take the item
    // and browse it by group path.
    if (auto *orthogonal = dynamic_cast<TCareEventGroupOrthogonal *>(BrowseItem)) {
        if (orthogonal->GetCareEventSet())
            BrowseOrthogonalGroup(*orthogonal->GetCareEventSet(), *orthogonal, ResultList);
    } else if (auto *group = dynamic_cast<TCareEventGroup *>(BrowseItem))
        BrowseGroup(*group, ResultList);
    else if (dynamic_cast<TCareEventFile *>(BrowseItem))
        BrowseCareFile(*BrowseItem, ResultList);
    return true;
}

void TCareEventReader::BrowseCareFile(TDiscBrowseItem &FileItem, TBrowseItemList &ResultList) const
{
    for (const std::unique_ptr<TCareEventOccurrences> &list : FCareEventOccurrencesList) {
        TCategorization &category = *list->GetCategorization();
        const QStringList &path = category.GetCategoryGroup();
        // A categorization without a group path stands directly under the file. One with the path
        // A/B only contributes the folder A here; B appears when that folder is browsed.
        if (path.isEmpty())
            AddCategory(FileItem, ResultList, category);
        else
            GroupFor(FileItem, ResultList, path.front(), 0);
        // Done in addition to the placing above, so a categorization can be reached both by its
        // path and through a set's folder.
        for (int32_t s = 0; s < category.CareEventSetCount(); ++s) {
            TCareEventSet *set = category.GetCareEventSet(s);
            if (!set->GetOrthogonal_DisplayInTreeAsGroup())
                continue;
            bool listed = false;
            for (int32_t i = ResultList.Count() - 1; i >= 0 && !listed; --i) {
                const auto *group = dynamic_cast<const TCareEventGroupOrthogonal *>(ResultList[i]);
                // Sets are compared by content, so equal sets in different categorizations lead to
                // one folder. It keeps the first set found, and BrowseOrthogonalGroup collects the
                // others by equality.
                listed = group && group->GetCareEventSet() && group->GetCareEventSet()->Equals(*set);
            }
            if (!listed)
                CreateSon<TCareEventGroupOrthogonal>(FileItem, ResultList, set->GetLocalizedName(), true)
                    ->SetCareEventSet(set);
        }
    }
}

void TCareEventReader::BrowseGroup(TCareEventGroup &Group, TBrowseItemList &ResultList) const
{
    const int32_t level = Group.GetGroupLevel();
    for (const std::unique_ptr<TCareEventOccurrences> &list : FCareEventOccurrencesList) {
        TCategorization &category = *list->GetCategorization();
        const QStringList &path = category.GetCategoryGroup();
        // The length test precedes PathLeadsTo, which indexes the path at this level. Comparing
        // the whole chain keeps apart folders of the same name under different fathers.
        if (level < 0 || path.size() <= level || !PathLeadsTo(path, Group, level))
            continue;
        // At level 0 in folder A, the path A ends here and adds the categorization itself, while
        // A/B adds the subfolder B with level 1.
        if (path.size() == level + 1)
            AddCategory(Group, ResultList, category);
        else
            GroupFor(Group, ResultList, path[level + 1], level + 1);
    }
}

void TCareEventReader::BrowseOrthogonalGroup(TCareEventSet &Set, TDiscBrowseItem &Group,
                                             TBrowseItemList &ResultList) const
{
    for (const std::unique_ptr<TCareEventOccurrences> &list : FCareEventOccurrencesList) {
        const TCategorization &category = *list->GetCategorization();
        for (int32_t s = 0; s < category.CareEventSetCount(); ++s) {
            TCareEventSet *set = category.GetCareEventSet(s);
            if (!set->GetOrthogonal_DisplayInTreeAsGroup() || !set->Equals(Set))
                continue;
            // Looks for events listed from an equal set, so the same events are not repeated for
            // each categorization that uses the set. The test stands before the event loop; inside
            // it, the first event added would stop the rest.
            bool listed = false;
            for (int32_t i = 0; i < ResultList.Count() && !listed; ++i) {
                const auto *item = dynamic_cast<const TCareEventOrthogonalCategory *>(ResultList[i]);
                listed = item && item->GetCareEventSet() && item->GetCareEventSet()->Equals(*set);
            }
            if (listed)
                continue;
            for (int32_t e = 0; e < set->Count(); ++e) {
                const TAbstractCareEvent &careEvent = *set->GetItem(e);
                if (!ListsCareEvent(careEvent))
                    continue;
                auto *item = CreateSon<TCareEventOrthogonalCategory>(Group, ResultList,
                                                                     careEvent.GetLocalizedShortName(), false);
                item->SetCareEventSet(set);
                // The index counts the events that were skipped too, because it is later used on
                // the whole set. If event 0 takes free text, the items for the next two get 1 and
                // 2.
                item->SetSelectedIndex(e);
            }
        }
    }
}

// The result type depends on the item: a series for categories and orthogonal events, a comment
// for a once-only file. A false answer from the two series branches leaves ResultList and
// ResultType untouched.
bool TCareEventReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                                 TGetDataResultType &ResultType)
{
    if (auto *category = dynamic_cast<TCareEventCategory *>(BrowseItem)) {
        if (!GetCategoryData(*category, ResultList))
            return false;
        ResultType = gdrtSeries;
        return true;
    }
    if (auto *orthogonal = dynamic_cast<TCareEventOrthogonalCategory *>(BrowseItem)) {
        if (!GetOrthogonalData(*orthogonal, ResultList))
            return false;
        ResultType = gdrtSeries;
        return true;
    }
    if (dynamic_cast<TOnceOnlySummary *>(BrowseItem)) {
        auto summary = std::make_unique<TRichTextWrapper>();
        TCareFileKind kind = cfkNone;
        QString caption;
        // If the file can't be read or has changed its kind, the summary stays empty but is still
        // delivered.
        if (ReadCareFile(BrowseItem->GetPath() + BrowseItem->GetFileName(), kind, caption) && kind == cfkOnceOnly)
            AppendSummary(*summary);
        ResultList.push_back(std::move(summary));
        ResultType = gdrtComment;
        return true;
    }
    // Folders count as handled although they deliver no data and set no result type.
    return dynamic_cast<TCareEventFile *>(BrowseItem) || dynamic_cast<TCareEventGroup *>(BrowseItem);
}

bool TCareEventReader::GetCategoryData(TCareEventCategory &Item, TGetDataResultList &ResultList)
{
    TCareFileKind kind = cfkNone;
    QString caption;
    if (!ReadCareFile(Item.GetPath() + Item.GetFileName(), kind, caption) || kind != cfkEpisodic || !Item.GetCategory())
        return false;
    // Compared by content and not by address, since the file may have been read again since the
    // item was made. The first equal list is used.
    const auto match =
        std::find_if(FCareEventOccurrencesList.begin(), FCareEventOccurrencesList.end(),
                     [&Item](const auto &list) { return list->GetCategorization()->Equals(*Item.GetCategory()); });
    if (match == FCareEventOccurrencesList.end())
        return false;
    const TCareEventOccurrences &list = **match;
    TCategorization &category = *list.GetCategorization();
    std::unique_ptr<TSerieObject> series;
    // A numeric categorization becomes an ordinary value series; any other keeps its occurrences
    // as category points.
    if (category.IsNumericSeries()) {
        series = std::make_unique<TSerie>(nullptr);
        // The values and the unit both come from the first set, so a numeric categorization must
        // have at least one.
        const TCareEventSet &set = *category.GetCareEventSet(0);
        std::vector<std::unique_ptr<TXYPoint>> points;
        for (int32_t i = 0; i < list.Count(); ++i) {
            const TCareEventOccurrencePoint &occurrence = *list.GetItem(i);
            double y = 0;
            // An entry without a usable value is left out and not drawn as 0.
            if (!NumericValue(occurrence, set, y))
                continue;
            auto point = std::make_unique<TXYPoint>(occurrence.XValue, y);
            point->XValue = occurrence.XValue;
            point->YValue = y;
            point->OrdinalNo = occurrence.OrdinalNo;
            points.push_back(std::move(point));
        }
        series->GetDataSet()->AddPoints(std::move(points));
        series->GetDataSet()->SetUnitInDataSourceY(set.GetStoredUnit());
    } else {
        auto categorySeries = std::make_unique<TCategorySeries>(nullptr);
        categorySeries->SetCategory(&category);
        for (int32_t i = 0; i < list.Count(); ++i) {
            const TCareEventOccurrencePoint &occurrence = *list.GetItem(i);
            // The occurrence creates a point of its own kind, so that Assign can carry over its
            // selections; the zeros are placeholders that Assign replaces. The cached list keeps
            // the original.
            std::unique_ptr<TXYPoint> copy = occurrence.Create(0, 0);
            copy->Assign(occurrence);
            categorySeries->GetDataSet()->AddPoint(std::move(copy));
        }
        series = std::move(categorySeries);
    }
    NameSeries(*series, Item, category.GetLocalizedCategoryName());
    ResultList.push_back(std::move(series));
    return true;
}

// Collects the entries from the whole file in which one event of the set was picked, whichever
// categorization they belong to. The series is delivered even if no entry matches.
bool TCareEventReader::GetOrthogonalData(TCareEventOrthogonalCategory &Item, TGetDataResultList &ResultList)
{
    TCareFileKind kind = cfkNone;
    QString caption;
    TCareEventSet *itemSet = Item.GetCareEventSet();
    if (!ReadCareFile(Item.GetPath() + Item.GetFileName(), kind, caption) || kind != cfkEpisodic || !itemSet)
        return false;
    const int32_t selected = Item.GetSelectedIndex();
    auto series = std::make_unique<TOrthogonalCategorySeries>(nullptr);
    series->SetCareEventSet(itemSet);
    series->SetSelectedIndex(selected);
    TCategoryDataSet_Orthogonal &dataSet = series->GetOrthogonalDataSet();
    for (const std::unique_ptr<TCareEventOccurrences> &list : FCareEventOccurrencesList) {
        TCategorization &category = *list->GetCategorization();
        for (int32_t s = 0; s < category.CareEventSetCount(); ++s) {
            if (!category.GetCareEventSet(s)->Equals(*itemSet))
                continue;
            for (int32_t i = 0; i < list->Count(); ++i) {
                const TCareEventOccurrencePoint &occurrence = *list->GetItem(i);
                const TAbstractPick *pick = nullptr;
                // An entry may hold fewer selections than its categorization has sets, so the
                // count is tested before the selection is fetched.
                if (s >= occurrence.SelectionCount() ||
                    !occurrence.GetCareEventSelections(s)->IsSelected(selected, pick))
                    continue;
                // A categorization is registered with its first matching point, so one without
                // matches doesn't show up in the series. Later points find it by address and reuse
                // its index.
                const std::vector<TCategorization *> &known = dataSet.GetCategorizations_ObjectList();
                const auto at = std::find(known.begin(), known.end(), &category);
                const int32_t index =
                    at == known.end() ? dataSet.AddCategorization(&category) : static_cast<int32_t>(at - known.begin());
                auto copy = std::make_unique<TCareEventOccurrencePoint_WithCategorizationIndex>(0, 0);
                copy->Assign(occurrence);
                // Set after Assign, so that copying the occurrence can't overwrite it. The index
                // leads from the point back to the categorization it came from.
                copy->CategorizationIndexWithinSeries = index;
                dataSet.AddPoint(std::move(copy));
            }
        }
    }
    // The index comes from the item and may lie outside the set; the name is then empty, and the
    // caption starts with the bracket.
    const QString shortName =
        selected >= 0 && selected < itemSet->Count() ? itemSet->GetItem(selected)->GetLocalizedShortName() : QString();
    // An event "Mild" of a set "Pain" gives "Mild (Pain)", to which NameSeries adds the patient's
    // ID for the caption.
    NameSeries(*series, Item, shortName + QStringLiteral(" (") + itemSet->GetLocalizedName() + QLatin1Char(')'));
    ResultList.push_back(std::move(series));
    return true;
}

// Writes one block per list: a heading for the categorization, then the entries with their picks
// grouped by set. The numbers follow the user's format settings.
void TCareEventReader::AppendSummary(TRichTextWrapper &Summary) const
{
    const FormatSettings &settings = CareUserFormatSettings();
    for (const std::unique_ptr<TCareEventOccurrences> &list : FCareEventOccurrencesList) {
        const TCategorization &category = *list->GetCategorization();
        // The line break is passed in as the third argument, so the one appended next leaves an
        // empty line under the heading.
        Summary.Append(Format(
            TrCareEventReader("Category %s (%s) %s"),
            {category.GetLocalizedCategoryName(), category.GetLocalizedCategoryDescription(), kLineBreak}, settings));
        Summary.Append(kLineBreak);
        for (int32_t i = 0; i < list->Count(); ++i) {
            const TCareEventOccurrencePoint &occurrence = *list->GetItem(i);
            // The smaller count keeps the index valid for both the entry's selections and the
            // categorization's sets.
            const int32_t sets = std::min(occurrence.SelectionCount(), category.CareEventSetCount());
            for (int32_t s = 0; s < sets; ++s) {
                const TCareEventSet &set = *category.GetCareEventSet(s);
                // A set without a name gets no heading, but its picks are still written.
                if (!set.GetLocalizedName().isEmpty())
                    Summary.Append(kLineBreak + Format(QStringLiteral(" %s"), {set.GetLocalizedName()}, settings) +
                                   kLineBreak);
                for (const TAbstractPick *pick : occurrence.GetCareEventSelections(s)->Picks()) {
                    // May be null when the pick names no event of the set. The line is then
                    // written with an empty description, and a typed text or number still appears.
                    const TAbstractCareEvent *careEvent = pick->PickedCareEvent(set);
                    const QString description = careEvent ? careEvent->GetLocalizedDescription() : QString();
                    Summary.Append(Format(QStringLiteral("   %s (%s) %s"),
                                          {SummaryPickText(*pick, careEvent), description, kLineBreak}, settings));
                }
            }
            // Separates one entry from the next, and the break after the loop separates the
            // categorizations.
            Summary.Append(kLineBreak);
        }
        Summary.Append(kLineBreak);
    }
}
