// The PostgreSQL client library and libcurl, loaded when they are first called rather than when
// the program starts. Together they bring some thirty libraries of their own (TLS, Kerberos,
// LDAP, SSH ...), whose loading took about a third of the time before main(); a stand-alone
// start that never reaches a server or the network does not need them. The .mdb reader
// (libmdb) follows them: only an import opens such a file.
//
// The functions the program calls are defined here under their own names, so the callers keep
// the libraries' headers and calls; each passes its call on to the library's function, found
// once. Linked into the program and the test programs only (not into the core library):
// with these definitions in the link, the linker drops the two libraries from the program's
// list. A call to a function missing here fails the link: add it to the lists below.
// The calls are defined here, not checked through curl.h's macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <libpq-fe.h>
// mdbtools.h includes glib inside its C block, which glib's C++ parts do not allow.
#include <glib.h>
#include <mdbtools.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

class LibraryOnDemand {
 public:
  explicit LibraryOnDemand(const char* file) : file_(file) {}

  // The library's function of that name; ends the program with a message when the library or
  // the function is missing (as the loader did at start-up when the program linked them).
  void* Symbol(const char* name) {
    std::call_once(once_, [this] { handle_ = dlopen(file_, RTLD_NOW | RTLD_LOCAL); });
    if (!handle_) fail(name, "the library cannot be loaded");
    void* symbol = dlsym(handle_, name);
    if (!symbol) fail(name, "the library has no such function");
    return symbol;
  }

 private:
  [[noreturn]] void fail(const char* name, const char* what) {
    const char* detail = dlerror();
    std::fprintf(stderr, "%s (%s, %s): %s\n", what, file_, name, detail ? detail : "");
    std::abort();
  }

  const char* file_;
  std::once_flag once_;
  void* handle_ = nullptr;
};

LibraryOnDemand& Pq() {
  static LibraryOnDemand lib("libpq.so.5");
  return lib;
}

LibraryOnDemand& Curl() {
  static LibraryOnDemand lib("libcurl.so.4");
  return lib;
}

LibraryOnDemand& Mdb() {
  static LibraryOnDemand lib("libmdb.so.3");
  return lib;
}

}  // namespace

// One passing-on definition: the library's function is looked up at the first call.
#define QX_ON_DEMAND(lib, ret, name, params, args)                                        \
  extern "C" ret name params {                                                            \
    static const auto real = reinterpret_cast<decltype(&::name)>(lib().Symbol(#name)); \
    return real args;                                                                     \
  }

// ---- libpq ---------------------------------------------------------------------------------

QX_ON_DEMAND(Pq, PGconn*, PQconnectdb, (const char* conninfo), (conninfo))
QX_ON_DEMAND(Pq, PGconn*, PQconnectdbParams,
             (const char* const* keywords, const char* const* values, int expand_dbname),
             (keywords, values, expand_dbname))
QX_ON_DEMAND(Pq, void, PQfinish, (PGconn * conn), (conn))
QX_ON_DEMAND(Pq, ConnStatusType, PQstatus, (const PGconn* conn), (conn))
QX_ON_DEMAND(Pq, PGTransactionStatusType, PQtransactionStatus, (const PGconn* conn), (conn))
QX_ON_DEMAND(Pq, char*, PQerrorMessage, (const PGconn* conn), (conn))
QX_ON_DEMAND(Pq, PQnoticeProcessor, PQsetNoticeProcessor,
             (PGconn * conn, PQnoticeProcessor proc, void* arg), (conn, proc, arg))
QX_ON_DEMAND(Pq, PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query))
QX_ON_DEMAND(Pq, PGresult*, PQexecParams,
             (PGconn * conn, const char* command, int nParams, const Oid* paramTypes,
              const char* const* paramValues, const int* paramLengths, const int* paramFormats,
              int resultFormat),
             (conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
              resultFormat))
QX_ON_DEMAND(Pq, PGresult*, PQprepare,
             (PGconn * conn, const char* stmtName, const char* query, int nParams,
              const Oid* paramTypes),
             (conn, stmtName, query, nParams, paramTypes))
QX_ON_DEMAND(Pq, PGresult*, PQexecPrepared,
             (PGconn * conn, const char* stmtName, int nParams, const char* const* paramValues,
              const int* paramLengths, const int* paramFormats, int resultFormat),
             (conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat))
QX_ON_DEMAND(Pq, int, PQsendQueryParams,
             (PGconn * conn, const char* command, int nParams, const Oid* paramTypes,
              const char* const* paramValues, const int* paramLengths, const int* paramFormats,
              int resultFormat),
             (conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
              resultFormat))
QX_ON_DEMAND(Pq, int, PQsendPrepare,
             (PGconn * conn, const char* stmtName, const char* query, int nParams,
              const Oid* paramTypes),
             (conn, stmtName, query, nParams, paramTypes))
QX_ON_DEMAND(Pq, int, PQsendQueryPrepared,
             (PGconn * conn, const char* stmtName, int nParams, const char* const* paramValues,
              const int* paramLengths, const int* paramFormats, int resultFormat),
             (conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat))
QX_ON_DEMAND(Pq, PGresult*, PQgetResult, (PGconn * conn), (conn))
QX_ON_DEMAND(Pq, int, PQenterPipelineMode, (PGconn * conn), (conn))
QX_ON_DEMAND(Pq, int, PQexitPipelineMode, (PGconn * conn), (conn))
QX_ON_DEMAND(Pq, int, PQpipelineSync, (PGconn * conn), (conn))
QX_ON_DEMAND(Pq, PGpipelineStatus, PQpipelineStatus, (const PGconn* conn), (conn))
QX_ON_DEMAND(Pq, void, PQclear, (PGresult * res), (res))
QX_ON_DEMAND(Pq, ExecStatusType, PQresultStatus, (const PGresult* res), (res))
QX_ON_DEMAND(Pq, char*, PQresultErrorMessage, (const PGresult* res), (res))
QX_ON_DEMAND(Pq, char*, PQresultErrorField, (const PGresult* res, int fieldcode), (res, fieldcode))
QX_ON_DEMAND(Pq, int, PQntuples, (const PGresult* res), (res))
QX_ON_DEMAND(Pq, int, PQnfields, (const PGresult* res), (res))
QX_ON_DEMAND(Pq, char*, PQfname, (const PGresult* res, int field_num), (res, field_num))
QX_ON_DEMAND(Pq, Oid, PQftype, (const PGresult* res, int field_num), (res, field_num))
QX_ON_DEMAND(Pq, int, PQfmod, (const PGresult* res, int field_num), (res, field_num))
QX_ON_DEMAND(Pq, Oid, PQftable, (const PGresult* res, int field_num), (res, field_num))
QX_ON_DEMAND(Pq, int, PQftablecol, (const PGresult* res, int field_num), (res, field_num))
QX_ON_DEMAND(Pq, char*, PQgetvalue, (const PGresult* res, int tup_num, int field_num),
             (res, tup_num, field_num))
QX_ON_DEMAND(Pq, int, PQgetlength, (const PGresult* res, int tup_num, int field_num),
             (res, tup_num, field_num))
QX_ON_DEMAND(Pq, int, PQgetisnull, (const PGresult* res, int tup_num, int field_num),
             (res, tup_num, field_num))
QX_ON_DEMAND(Pq, char*, PQcmdStatus, (PGresult * res), (res))
QX_ON_DEMAND(Pq, char*, PQcmdTuples, (PGresult * res), (res))

// ---- libcurl -------------------------------------------------------------------------------

QX_ON_DEMAND(Curl, CURLcode, curl_global_init, (long flags), (flags))
QX_ON_DEMAND(Curl, CURL*, curl_easy_init, (void), ())
QX_ON_DEMAND(Curl, CURLcode, curl_easy_perform, (CURL * curl), (curl))
QX_ON_DEMAND(Curl, void, curl_easy_cleanup, (CURL * curl), (curl))
QX_ON_DEMAND(Curl, void, curl_easy_reset, (CURL * curl), (curl))
QX_ON_DEMAND(Curl, const char*, curl_easy_strerror, (CURLcode code), (code))
QX_ON_DEMAND(Curl, curl_slist*, curl_slist_append, (curl_slist * list, const char* data),
             (list, data))
QX_ON_DEMAND(Curl, void, curl_slist_free_all, (curl_slist * list), (list))

// ---- libmdb (.mdb) -------------------------------------------------------------------------

QX_ON_DEMAND(Mdb, MdbHandle*, mdb_open, (const char* filename, MdbFileFlags flags), (filename, flags))
QX_ON_DEMAND(Mdb, void, mdb_close, (MdbHandle * mdb), (mdb))
QX_ON_DEMAND(Mdb, void, mdb_iconv_init, (MdbHandle * mdb), (mdb))
QX_ON_DEMAND(Mdb, void, mdb_iconv_close, (MdbHandle * mdb), (mdb))
QX_ON_DEMAND(Mdb, void, mdb_set_date_fmt, (MdbHandle * mdb, const char* fmt), (mdb, fmt))
QX_ON_DEMAND(Mdb, GPtrArray*, mdb_read_catalog, (MdbHandle * mdb, int obj_type), (mdb, obj_type))
QX_ON_DEMAND(Mdb, int, mdb_is_system_table, (MdbCatalogEntry * entry), (entry))
QX_ON_DEMAND(Mdb, MdbTableDef*, mdb_read_table_by_name, (MdbHandle * mdb, gchar* table_name, int obj_type),
             (mdb, table_name, obj_type))
QX_ON_DEMAND(Mdb, GPtrArray*, mdb_read_columns, (MdbTableDef * table), (table))
QX_ON_DEMAND(Mdb, int, mdb_bind_column, (MdbTableDef * table, int col_num, void* bind_ptr, int* len_ptr),
             (table, col_num, bind_ptr, len_ptr))
QX_ON_DEMAND(Mdb, int, mdb_rewind_table, (MdbTableDef * table), (table))
QX_ON_DEMAND(Mdb, int, mdb_fetch_row, (MdbTableDef * table), (table))
QX_ON_DEMAND(Mdb, void, mdb_free_tabledef, (MdbTableDef * table), (table))

#undef QX_ON_DEMAND

// The two calls with a value of the option's own type: it is taken as that type and passed on.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  static const auto real = reinterpret_cast<decltype(&::curl_easy_setopt)>(Curl().Symbol("curl_easy_setopt"));
  va_list ap;
  va_start(ap, option);
  CURLcode rc;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    rc = real(curl, option, va_arg(ap, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    rc = real(curl, option, va_arg(ap, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    rc = real(curl, option, va_arg(ap, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    rc = real(curl, option, va_arg(ap, curl_off_t));
  } else {
    rc = real(curl, option, va_arg(ap, void*));
  }
  va_end(ap);
  return rc;
}

extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  static const auto real = reinterpret_cast<decltype(&::curl_easy_getinfo)>(Curl().Symbol("curl_easy_getinfo"));
  va_list ap;
  va_start(ap, info);
  void* out = va_arg(ap, void*);  // every kind of information is written through a pointer
  va_end(ap);
  return real(curl, info, out);
}
