#pragma once
// The goods services that lower folders reach through their hooks, registered at start-up.

namespace mdlMtl {

// The record input dialog's goods pages look goods up by bar code or code through
// GetMtlFromDBByCode; the pop-up editor's goods browser loads its groups and goods here.
void RegisterGoodsLookups();

}  // namespace mdlMtl
