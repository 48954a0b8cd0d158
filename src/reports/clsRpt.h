#pragma once
// A tree of report templates: every node is an entry (a template file or a folder) and owns the
// entries below it, in order, each filed under a text key. A tree is built from a folder of the
// file system (its "*.tab" files and its subfolders) or from the rows of RptList (linked by
// ParentID). Nothing here shows a message or writes the error log: the builds stop quietly at
// the first error, and Item/Remove raise VB's errors for a position or key that is not there.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class DataLink;
class Recordset;

class clsRpt {
 public:
  clsRpt() = default;
  clsRpt(const clsRpt&) = delete;
  clsRpt& operator=(const clsRpt&) = delete;

  // ---- the entry --------------------------------------------------------------------------
  QString key;  // the entry's key in its node
  qint32 ParentID = 0;
  QString Path;
  QString FileName;  // file or folder name (folder build), RptList's FileName (table build)
  QString FilePathName;
  bool IsCheck = false;
  bool IsCal = false;
  bool IsFolder = false;  // a folder, or a table row with rows below it
  clsRpt* Parent = nullptr;  // the node holding this entry; none for the root (not owned)
  qint32 OrderNo = 0;
  qint32 RptType = 0;
  qint32 Level = 0;

  // ---- builds -----------------------------------------------------------------------------
  clsRpt* GetParent() const { return nullptr; }
  // Table build: one entry per row of rs (key ID & "K"), each with the RptList rows whose
  // ParentID is its ID below it, read through db in OrderNo order.
  void InitEx(DataLink* db, Recordset* rs);
  // A key no other entry of the folder build has.
  qint32 GetRptKey();
  // Folder build: the folder's "*.tab" files, then its subfolders, each searched in turn.
  void Init(const QString& fldFind);

  // ---- the entries below ------------------------------------------------------------------
  // Takes cRpt in place of an entry of the same FileName or the same key, at the end.
  clsRpt* Add(std::unique_ptr<clsRpt> cRpt);
  // Files cRpt under its key & "K": before position iBefore, else after iAfter, else at the end
  // (positions from 1); null, and cRpt dropped, when an entry already has cRpt's key.
  clsRpt* AddNew(std::unique_ptr<clsRpt> cRpt, int iBefore, int iAfter);
  void ReName(clsRpt* cRpt, const QString& sNewFileName) {
    Q_UNUSED(cRpt);
    Q_UNUSED(sNewFileName);
  }
  void Clear() { mCol.clear(); }
  // The entry at a position (from 1) or under a collection key; raises VB error 9 or 5 when none.
  clsRpt* Item(int index) const;
  clsRpt* Item(const QString& colKey) const;
  // Depth first: the first entry whose key is sKey, searching a folder before its next sibling.
  clsRpt* FindItem(const QString& sKey) const;
  int Count() const { return int(mCol.size()); }
  void Remove(int index);
  void Remove(const QString& colKey);
  // Removes the first entry of that FileName, searching folders met on the way.
  void RemoveByFileName(const QString& sFileName);
  // The first entry of this node (not below it) with that FileName.
  clsRpt* GetRptByFileName(const QString& sFileName) const;
  bool IsExist(const QString& sFileName) const { return GetRptByFileName(sFileName) != nullptr; }
  bool IsExistEx(const QString& sKey) const;

  // The entries of this node in order: for (clsRpt* e : node.NewEnum()) ...
  std::vector<clsRpt*> NewEnum() const;

  qint32 GetTotalPageNumber() const { return 0; }
  // Adds the PageNumber of every file entry below this node (folders searched) to the total.
  qint32 GetTotalPageNumberEx(qint32& lTotalPageNumber) const;
  // FileName, after the parent's GetFileName and "\" when the entry has a parent.
  QString GetFileName() const;

  qint32 PageNumber() const { return mPageNumber; }
  void SetPageNumber(qint32 vNewValue) { mPageNumber = vNewValue; }
  qint32 StartPageNumber() const { return mStartPageNumber; }
  void SetStartPageNumber(qint32 vNewValue) { mStartPageNumber = vNewValue; }

 private:
  struct Slot {
    QString colKey;  // the collection key (the entry's key, or key & "K" for AddNew)
    std::unique_ptr<clsRpt> rpt;
  };
  void initEx(DataLink* db, Recordset* rs, std::vector<qint32>& path);
  int indexOfColKey(const QString& colKey) const;

  std::vector<Slot> mCol;
  qint32 mPageNumber = 0;
  qint32 mStartPageNumber = 0;
};
