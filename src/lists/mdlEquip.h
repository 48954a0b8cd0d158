#pragma once
// Batch commands of the asset list windows: scrapping assets past their service life, the
// rent of lent assets and one detail row per unit of an asset.
#include <QString>
#include <QtGlobal>

class FlexGrid;

namespace mdlSystem {

// The numbering set-up of a grid type (DBTblList of the configuration database); all empty
// when there is no row.
struct TableAutoCodeInfo {
  QString tblName;
  QString AutoCode;
  QString PreCode;
  QString Format;
  QString DateField;
};
TableAutoCodeInfo GetTableAutoCodeInfo(qint32 lngGridType);

// Marks every asset whose service life (UseYears x 365 days from BeginDate) has run out as
// "已报废" and reports them. Returns how many were scrapped (-1 after an error, logged).
int EquipAutoBF();
// Sets the accumulated rent of every lent asset to the calendar days since it was lent times
// its day rent. Returns the rows updated (-1 after an error, logged).
int EquipAutoCalcRent();
// Adds one detail row per unit of the asset in the grid's current row, into the table the
// grid type's DBTblList row names, bar codes "<Code>001", "<Code>002" ... Returns the rows
// added (0 when refused, -1 after an error, logged).
int EquipAutoBuildFS(FlexGrid* grdList, qint32 lngGridType);

}  // namespace mdlSystem
