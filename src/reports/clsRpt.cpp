/*
 * Builds a tree of report entries in which a node owns the entries below it, and finds, inserts,
 * removes and counts them. Init walks a folder and InitEx walks database rows; both hand each new
 * entry to Add, which files it and sets the Parent link that GetFileName climbs. mCol pairs a
 * collection key with each entry, so a lookup by collection key can differ from one by the entry's
 * own key. Pointers handed out stay owned by the tree and die with their entry.
 */
#include "reports/clsRpt.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <utility>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"

// ---- builds -------------------------------------------------------------------------------

qint32 clsRpt::GetRptKey() {
  // One counter for the whole program: keys never repeat within a node, nor anywhere in a tree,
  // so FindItem finds the entry that was meant.
  static std::atomic<qint32> next{0};
  // The atomic increment yields the new value, so the first key is 1 and two threads never draw
  // the same one.
  return ++next;
}

void clsRpt::Init(const QString& fldFind) {
  ResumeNext([&] {
    const QDir folder(fldFind);
    if (!folder.exists()) return;
    // Hidden template files are listed as well; the folder listing below leaves hidden folders
    // out.
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.tab")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
      auto entry = std::make_unique<clsRpt>();
      entry->key = QString::number(GetRptKey());
      entry->FileName = file.fileName();
      Add(std::move(entry));
    }
    const QFileInfoList subfolders = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& sub : subfolders) {
      // A link back up the tree would never end the build.
      if (sub.isSymLink()) continue;
      auto entry = std::make_unique<clsRpt>();
      entry->key = QString::number(GetRptKey());
      entry->FileName = sub.fileName();
      entry->IsFolder = true;
      clsRpt* added = Add(std::move(entry));
      // The entry is filed first and then fills itself, so the recursion works on a node that
      // already has its Parent.
      added->Init(sub.absoluteFilePath());
    }
  });
}

// Reads rs from its current row to the end and does not rewind it. The path starts empty because
// nothing lies above the first rows.
void clsRpt::InitEx(DataLink* db, Recordset* rs) {
  std::vector<qint32> path;
  initEx(db, rs, path);
}

// path holds the IDs of the rows above this node: a row listed below itself (directly or
// further down) is passed over instead of building for ever.
void clsRpt::initEx(DataLink* db, Recordset* rs, std::vector<qint32>& path) {
  ResumeNext([&] {
    if (!rs) return;
    while (!rs->Eof()) {
      const QVariant id = rs->Value(QStringLiteral("ID"));
      const qint32 rowId = vb::CLng(vb::Val(id));
      auto entry = std::make_unique<clsRpt>();
      entry->key = vb::CStr(id) + QStringLiteral("K");
      entry->FileName = vb::CStr(rs->Value(QStringLiteral("FileName")));
      entry->RptType = vb::CLng(vb::Val(rs->Value(QStringLiteral("RptType"))));
      entry->OrderNo = vb::CLng(vb::Val(rs->Value(QStringLiteral("OrderNo"))));
      clsRpt* added = Add(std::move(entry));
      // The row is already filed here, so a repeated row still shows as an entry but is not opened
      // again. If row 5 has ParentID 5, it is opened once with path [5]; the 5 found below it is
      // added and the descent ends.
      const bool cycle = std::find(path.begin(), path.end(), rowId) != path.end();
      if (db && !cycle) {
        RecordsetPtr below = db->OpenRs(QStringLiteral("Select * From RptList Where ParentID=") +
                                        QString::number(rowId) + QStringLiteral(" Order By OrderNo"));
        if (below && below->RecordCount() > 0) {
          added->IsFolder = true;
          below->MoveLast();
          // The nested call reads from the current row on, so the cursor must be back on the first
          // one.
          below->MoveFirst();
          path.push_back(rowId);
          added->initEx(db, below.get(), path);
          // Taking the ID off again keeps path to the ancestors alone, so the same row may still
          // be opened in a sibling branch.
          path.pop_back();
        }
      }
      rs->MoveNext();
    }
  });
}

// ---- the entries below --------------------------------------------------------------------

int clsRpt::indexOfColKey(const QString& colKey) const {
  for (size_t i = 0; i < mCol.size(); ++i)
    if (mCol[i].colKey == colKey) return int(i);
  return -1;
}

// Erasing an old entry destroys everything below it too, so pointers into that branch must not be
// used after this call.
clsRpt* clsRpt::Add(std::unique_ptr<clsRpt> cRpt) {
  if (!cRpt) return nullptr;
  for (size_t i = 0; i < mCol.size(); ++i) {
    if (mCol[i].rpt->FileName == cRpt->FileName || mCol[i].colKey == cRpt->key) {
      mCol.erase(mCol.begin() + qsizetype(i));
      break;
    }
  }
  // A second entry of the same key (an old one filed under another name) is dropped as well,
  // so the key stays unique in the collection.
  const int again = indexOfColKey(cRpt->key);
  if (again >= 0) mCol.erase(mCol.begin() + again);
  cRpt->Parent = this;
  clsRpt* added = cRpt.get();
  // The key is copied into the slot before the pointer moves, as braces evaluate left to right;
  // added was taken earlier for the same reason.
  mCol.push_back({cRpt->key, std::move(cRpt)});
  return added;
}

// Both keys are checked: the entry's own among its siblings, and the one with "K" among the
// collection keys, since a table-built entry with key "7K" is filed under "7K" and would clash
// with a new key "7".
clsRpt* clsRpt::AddNew(std::unique_ptr<clsRpt> cRpt, int iBefore, int iAfter) {
  if (!cRpt || IsExistEx(cRpt->key)) return nullptr;
  const QString colKey = cRpt->key + QStringLiteral("K");
  if (indexOfColKey(colKey) >= 0) return nullptr;
  const int count = Count();
  // Turns positions from 1 into an index from 0. With three entries, iBefore 2 inserts at index 1,
  // iAfter 2 at index 2, and two values out of range at index 3, the end. iBefore wins when both
  // are valid.
  qsizetype at = count;
  if (iBefore >= 1 && iBefore <= count)
    at = iBefore - 1;
  else if (iAfter >= 1 && iAfter <= count)
    at = iAfter;
  clsRpt* added = cRpt.get();
  mCol.insert(mCol.begin() + at, Slot{colKey, std::move(cRpt)});
  return added;
}

clsRpt* clsRpt::Item(int index) const {
  if (index < 1 || index > Count())
    RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"), QStringLiteral("clsRpt"));
  return mCol[size_t(index - 1)].rpt.get();
}

// Looks among collection keys: an entry with key "7" filed by AddNew is reached here as "7K", but
// by FindItem as "7".
clsRpt* clsRpt::Item(const QString& colKey) const {
  const int i = indexOfColKey(colKey);
  if (i < 0)
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
               QStringLiteral("clsRpt"));
  return mCol[size_t(i)].rpt.get();
}

clsRpt* clsRpt::FindItem(const QString& sKey) const {
  for (const Slot& slot : mCol) {
    if (slot.rpt->key == sKey) return slot.rpt.get();
    if (slot.rpt->IsFolder)
      if (clsRpt* found = slot.rpt->FindItem(sKey)) return found;
  }
  return nullptr;
}

void clsRpt::Remove(int index) {
  // Called for its range check alone: it raises the error before erase could get a bad position.
  Item(index);
  mCol.erase(mCol.begin() + (index - 1));
}

void clsRpt::Remove(const QString& colKey) {
  // Raises the error for an unknown key, so the index looked up next cannot be -1.
  Item(colKey);
  mCol.erase(mCol.begin() + indexOfColKey(colKey));
}

void clsRpt::RemoveByFileName(const QString& sFileName) {
  for (size_t i = 0; i < mCol.size(); ++i) {
    if (mCol[i].rpt->FileName == sFileName) {
      mCol.erase(mCol.begin() + qsizetype(i));
      return;
    }
    if (mCol[i].rpt->IsFolder) mCol[i].rpt->RemoveByFileName(sFileName);
  }
}

clsRpt* clsRpt::GetRptByFileName(const QString& sFileName) const {
  for (const Slot& slot : mCol)
    if (slot.rpt->FileName == sFileName) return slot.rpt.get();
  return nullptr;
}

bool clsRpt::IsExistEx(const QString& sKey) const {
  for (const Slot& slot : mCol)
    if (slot.rpt->key == sKey) return true;
  return false;
}

// The list is a snapshot of pointers the node still owns; an entry removed during a walk leaves a
// dangling pointer in it.
std::vector<clsRpt*> clsRpt::NewEnum() const {
  std::vector<clsRpt*> entries;
  entries.reserve(mCol.size());
  for (const Slot& slot : mCol) entries.push_back(slot.rpt.get());
  return entries;
}

// The sum goes into the argument, which the caller must set first; the return value is always 0.
// Files of 3 and 4 pages beside a folder holding one of 5 raise a total of 0 to 12. A folder's own
// PageNumber is not counted.
qint32 clsRpt::GetTotalPageNumberEx(qint32& lTotalPageNumber) const {
  for (const Slot& slot : mCol) {
    if (slot.rpt->IsFolder)
      slot.rpt->GetTotalPageNumberEx(lTotalPageNumber);
    else
      lTotalPageNumber += slot.rpt->PageNumber();
  }
  return 0;
}

QString clsRpt::GetFileName() const {
  // The entry's path on this system: the folders joined with "/".
  if (!Parent) return FileName;
  // Climbs to the root, whose own FileName begins the path: root "R", folder "sub" and file
  // "a.tab" give "R/sub/a.tab".
  return Parent->GetFileName() + QLatin1Char('/') + FileName;
}
