#pragma once

namespace db {

// While one lives on a thread, a connection the driver opens on that thread
// must be encrypted and its server's certificate checked: signed by the
// authority named, for the host name connected to. Without this the client
// library falls back to plain text with a server that offers no encryption
// (so whoever stands between could pose as the server), and does not check
// the name. The driver of Qt cannot ask for either; VerifiedTls.cpp asks
// the client library when the driver connects.
class RequireVerifiedTls
{
public:
    explicit RequireVerifiedTls(bool required);
    ~RequireVerifiedTls();
    RequireVerifiedTls(const RequireVerifiedTls&) = delete;
    RequireVerifiedTls& operator=(const RequireVerifiedTls&) = delete;

private:
    bool m_before;
};

} // namespace db
