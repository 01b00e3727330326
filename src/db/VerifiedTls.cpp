#include "db/VerifiedTls.h"

#include <dlfcn.h>
#include <mysql.h>

namespace db {

namespace {

thread_local bool t_required = false;

} // namespace

RequireVerifiedTls::RequireVerifiedTls(bool required) : m_before(t_required)
{
    t_required = required;
}

RequireVerifiedTls::~RequireVerifiedTls()
{
    t_required = m_before;
}

} // namespace db

// The client library's connect, as the driver calls it, with the checks
// asked for first when a RequireVerifiedTls is alive on this thread. The
// programs export this symbol (see the link options of quorbe_db), so the
// driver plugin's call lands here; the library's own is the next one.
extern "C" MYSQL* STDCALL mysql_real_connect(MYSQL* mysql, const char* host, const char* user,
                                             const char* passwd, const char* db, unsigned int port,
                                             const char* unix_socket, unsigned long clientflag)
{
    using Connect = MYSQL* (*)(MYSQL*, const char*, const char*, const char*, const char*, unsigned int,
                               const char*, unsigned long);
    static const auto library = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "mysql_real_connect"));
    if (library == nullptr)
        return nullptr;
    if (db::t_required && mysql != nullptr) {
        const my_bool on = 1;
        // Verifying the server's certificate also refuses a server that
        // offers no encryption, rather than going on in plain text.
        if (mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on) != 0 ||
            mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &on) != 0)
            return nullptr;
    }
    return library(mysql, host, user, passwd, db, port, unix_socket, clientflag);
}
