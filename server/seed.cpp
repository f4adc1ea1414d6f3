#include "seed.h"

#include "log_lines.h"
#include "password.h"
#include "server_context.h"

#include <cstdio>
#include <vector>

namespace postvane::devserver {

namespace {

using Row = std::initializer_list<std::pair<const char *, std::string>>;

bool insertValues(ServerContext &server, const TableDef &table,
                  const std::vector<std::pair<std::string, std::string>> &values)
{
    std::string names;
    std::string marks;
    std::vector<Cell> binds;
    for (const auto &[name, text] : values) {
        const ColumnDef *column = table.column(name);
        std::optional<Cell> cell;
        if (name == "_active")
            cell = Cell{parseInteger(text).value_or(1)};
        else if (column)
            cell = cellFromText(column->type, text);
        if (!cell) {
            std::fprintf(stderr, "seed: bad value %s.%s=%s\n", table.name.c_str(), name.c_str(),
                         text.c_str());
            return false;
        }
        names += (names.empty() ? "" : ", ") + quoteIdentifier(column ? column->name : name);
        marks += marks.empty() ? "?" : ", ?";
        binds.push_back(std::move(*cell));
    }
    const std::string sql = "INSERT INTO " + quoteIdentifier(table.name)
            + (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
    return server.db.write(sql, binds).ok();
}

void seedSettingsRows(ServerContext &server)
{
    // Every one-row table starts with its defaults; the seed then adjusts them.
    for (const auto &table : Schema::instance().tables()) {
        if (table.kind == TableKind::Settings
            || (table.kind == TableKind::ReadOnly && table.name != "ServerNodes"))
            insertValues(server, table, {});
    }
}

void update(ServerContext &server, const std::string &table, const std::string &assignments)
{
    server.db.write("UPDATE " + quoteIdentifier(table) + " SET " + assignments);
}

void seedDomains(ServerContext &server)
{
    insertSeedRow(server, "Domain",
                  {{"Domain", "example.com"},
                   {"Type", "0"},
                   {"Description", "Head office"},
                   {"InternetHostname", "mail.example.com"},
                   {"DeletedMsgExpiration", "14"},
                   {"Footer", "-- \nExample Ltd., 1 Harbour Street"}});
    insertSeedRow(server, "Domain",
                  {{"Domain", "example.org"},
                   {"Type", "1"},
                   {"Description", "Charity branch"},
                   {"MaxUserCount", "25"},
                   {"MaxOutgoingMessageSize", "1"},
                   {"InternetHostname", "mx.example.org"}});
    insertSeedRow(server, "Domain",
                  {{"Domain", "example.net"},
                   {"Type", "2"},
                   {"Alias", "example.org"},
                   {"Description", "Old name of the branch"}});
    insertSeedRow(server, "Domain",
                  {{"Domain", "mail.example.org"}, {"Type", "2"}, {"Alias", "example.org"}});
    insertSeedRow(server, "Domain",
                  {{"Domain", "corp.example"},
                   {"Type", "1"},
                   {"Description", "Directory-managed subsidiary"},
                   {"FwMode", "1"},
                   {"FwHost", "relay.corp.example"},
                   {"FwPort", "2525"}});
    insertSeedRow(server, "DirectoryService",
                  {{"Domain", "corp.example"},
                   {"ServerName", "ldap.corp.example"},
                   {"ServerPort", "636"},
                   {"SecureConnection", "1"},
                   {"BindDN", "uid=postvane,cn=users,dc=corp,dc=example"},
                   {"BindPassword", "NUL:directory"},
                   {"UserBaseDN", "cn=users,dc=corp,dc=example"},
                   {"GroupBaseDN", "cn=groups,dc=corp,dc=example"}});
}

void seedUsers(ServerContext &server)
{
    struct Person
    {
        const char *name, *domain, *fullname, *groups, *addresses;
        int rights;
        int64_t quota;
    };
    const Person people[] = {
            {"alice", "example.com", "Alice Archer", "sales,support", "a.archer,sales-lead", 0,
             512000},
            {"bob", "example.com", "Bob Brewer", "sales", "b.brewer", 0, 256000},
            {"carol", "example.com", "Carol Cole", "support", "", 1, 0},
            {"dave", "example.com", "Dave Dunn", "", "", 0, 1024000},
            {"erin", "example.org", "Erin Evans", "volunteers", "erin.evans", 0, 0},
            {"frank", "example.org", "Frank Fischer", "volunteers", "", 0, 102400},
    };
    insertSeedRow(server, "User",
                  {{"Name", "admin"},
                   {"Domain", "example.com"},
                   {"Fullname", "Administrator"},
                   {"Password", hashPassword("admin")},
                   {"Rights", "3"},
                   {"Authorization", "pvn.webadmin"},
                   {"MailAddress", "postmaster,hostmaster"},
                   {"Description", "Server administrator"}});
    insertSeedRow(server, "User",
                  {{"Name", "viewer"},
                   {"Domain", "example.com"},
                   {"Fullname", "Help Desk Viewer"},
                   {"Password", hashPassword("viewer")},
                   {"Rights", "1"},
                   {"Description", "Read-only console account"}});
    for (const Person &person : people) {
        // Each account its own salt: equal passwords must not look equal.
        insertSeedRow(server, "User",
                      {{"Name", person.name},
                       {"Domain", person.domain},
                       {"Fullname", person.fullname},
                       {"Password", hashPassword("secret")},
                       {"Rights", std::to_string(person.rights)},
                       {"Groups", person.groups},
                       {"MailAddress", person.addresses},
                       {"Qstorage", std::to_string(person.quota)},
                       {"Qmessage", person.quota ? "5000" : "0"},
                       {"DefSpamFilter", "1"},
                       {"HomeServer", "node1.example.com"}});
    }
    update(server, "User",
           "ForwardMode = 2, ForwardAddress = 'bob.home@example.net' WHERE Name = 'bob'");
    update(server, "User",
           "ForwardMode = 1, ForwardAddress = 'dave@partner.example,dave.dunn@example.org' "
           "WHERE Name = 'dave'");
    // Directory users of corp.example: one active, two waiting for activation.
    const struct
    {
        const char *name, *fullname, *active;
    } directory[]
            = {{"gina", "Gina Grant", "1"}, {"hank", "Hank Hill", "0"}, {"ivy", "Ivy Irwin", "0"}};
    for (const auto &person : directory) {
        const TableDef *table = Schema::instance().table("User");
        insertValues(server, *table,
                     {{"Name", person.name},
                      {"Domain", "corp.example"},
                      {"Fullname", person.fullname},
                      {"Password", hashPassword("secret")},
                      {"Rights", "0"},
                      {"$RowSource", "1"},
                      {"_active", person.active}});
    }
    insertSeedRow(server, "Group",
                  {{"Name", "sales"},
                   {"Domain", "example.com"},
                   {"Description", "Sales team"},
                   {"MailAddress", "sales,orders"}});
    insertSeedRow(server, "Group",
                  {{"Name", "support"},
                   {"Domain", "example.com"},
                   {"Description", "Help desk"},
                   {"MailAddress", "support,helpdesk"},
                   {"Rights", "1"}});
    insertSeedRow(server, "Group",
                  {{"Name", "volunteers"},
                   {"Domain", "example.org"},
                   {"Description", "Volunteer coordinators"},
                   {"MailAddress", "volunteer"}});
    const TableDef *groups = Schema::instance().table("Group");
    insertValues(server, *groups,
                 {{"Name", "engineering"},
                  {"Domain", "corp.example"},
                  {"Description", "Directory group"},
                  {"$RowSource", "1"},
                  {"_active", "1"}});
    insertValues(server, *groups,
                 {{"Name", "finance"},
                  {"Domain", "corp.example"},
                  {"Description", "Directory group"},
                  {"$RowSource", "1"},
                  {"_active", "0"}});
    for (const char *account :
         {"admin@example.com", "alice@example.com", "bob@example.com", "carol@example.com",
          "dave@example.com", "erin@example.org", "frank@example.org", "gina@corp.example"}) {
        const int64_t seed = static_cast<int64_t>(std::string(account).size());
        server.db.write("INSERT INTO _MailStore VALUES (?, ?, ?, ?, ?)",
                        {Cell{std::string(account)}, Cell{seed * 7919}, Cell{seed * 37},
                         Cell{seed % 5}, Cell{ServerContext::now() - seed * 3600}});
    }
}

void seedAddressing(ServerContext &server)
{
    const struct
    {
        const char *lhs, *domain, *rhs, *description;
    } aliases[] = {
            {"info", "example.com", "alice@example.com", "Web site contact"},
            {"info", "example.com", "bob@example.com", "Web site contact"},
            {"team", "example.com", "[sales]", "Whole sales group"},
            {"shared", "example.com", "#public/Shared", "Shared folder"},
            {"learn-spam", "example.com", "|spamlearn", "Spam training plug-in"},
            {"*", "example.org", "erin@example.org", "Catch-all"},
    };
    for (const auto &alias : aliases)
        insertSeedRow(server, "Alias",
                      {{"Lhs", alias.lhs},
                       {"Domain", alias.domain},
                       {"Rhs", alias.rhs},
                       {"Description", alias.description}});
    insertSeedRow(server, "MailingList",
                  {{"Name", "announce"},
                   {"Domain", "example.com"},
                   {"Description", "Company announcements"},
                   {"Language", "en"},
                   {"ModeNonmemPost", "2"},
                   {"ModeMemberPost", "1"},
                   {"ReplyToType", "0"},
                   {"SubjectPrefix", "[announce]"},
                   {"Comment", "Welcome to the announcements."}});
    insertSeedRow(server, "MailingList",
                  {{"Name", "friends"},
                   {"Domain", "example.org"},
                   {"Description", "Friends of the charity"},
                   {"ReplyToType", "1"}});
    const struct
    {
        const char *list, *domain, *kind, *email, *fullname;
    } members[] = {
            {"announce", "example.com", "moderators", "admin@example.com", "Administrator"},
            {"announce", "example.com", "members", "alice@example.com", "Alice Archer"},
            {"announce", "example.com", "members", "bob@example.com", "Bob Brewer"},
            {"announce", "example.com", "members", "carol@example.com", "Carol Cole"},
            {"friends", "example.org", "moderators", "erin@example.org", "Erin Evans"},
            {"friends", "example.org", "members", "supporter@partner.example", "A Supporter"},
    };
    for (const auto &member : members)
        server.db.write("INSERT INTO _MListMember VALUES (?, ?, ?, ?, ?)",
                        {Cell{std::string(member.list)}, Cell{std::string(member.domain)},
                         Cell{std::string(member.kind)}, Cell{std::string(member.email)},
                         Cell{std::string(member.fullname)}});
    insertSeedRow(server, "Template",
                  {{"Tempname", "Standard"},
                   {"Description", "Default mailbox"},
                   {"Qstorage", "512000"},
                   {"Rights", "0"}});
    insertSeedRow(server, "Template",
                  {{"Tempname", "Sales staff"},
                   {"Domain", "example.com"},
                   {"Description", "New sales people"},
                   {"Groups", "sales"},
                   {"Qstorage", "1024000"}});
    insertSeedRow(server, "ServerNodes", {{"Name", "node1.example.com"}});
    insertSeedRow(server, "ServerNodes", {{"Name", "node2.example.com"}});
    update(server, "PublicFolders", "PublicAdmin = 'admin@example.com'");
    server.db.write(
            "INSERT INTO _FolderAcl VALUES ('#public', 'admin@example.com', 'lrswipkxtea')");
    for (const char *folder : {"#public/Shared", "#public/Contacts", "#public/Announcements"})
        server.db.write("INSERT INTO _PublicFolder VALUES ('example.com', ?, 0, 1)",
                        {Cell{std::string(folder)}});
    server.db.write("INSERT INTO _PublicFolder VALUES ('example.org', '#public/Volunteers', 0, 1)");
}

void seedServices(ServerContext &server)
{
    const struct
    {
        const char *name, *fullName;
        int port;
        int running;
    } services[] = {
            {"smtp", "SMTP Server", 25, 1},  {"smtps", "SMTP Server (SSL)", 465, 1},
            {"pop3", "POP3 Server", 110, 1}, {"pop3s", "POP3 Server (SSL)", 995, 1},
            {"imap", "IMAP Server", 143, 1}, {"imaps", "IMAP Server (SSL)", 993, 1},
            {"nntp", "NNTP Server", 119, 0}, {"nntps", "NNTP Server (SSL)", 563, 0},
            {"ldap", "LDAP Server", 389, 0}, {"ldaps", "LDAP Server (SSL)", 636, 0},
            {"http", "HTTP Server", 80, 1},  {"https", "HTTP Server (SSL)", 443, 1},
    };
    for (const auto &service : services) {
        const std::string table = "service-" + std::string(service.name);
        server.db.write("UPDATE " + quoteIdentifier(table)
                                + " SET Name = ?, FullName = ?, DefaultPort = ?, Running = ?, "
                                  "AutoStart = ?",
                        {Cell{std::string(service.name)}, Cell{std::string(service.fullName)},
                         Cell{int64_t(service.port)}, Cell{int64_t(service.running)},
                         Cell{int64_t(service.running)}});
        insertSeedRow(server, "ServicePorts",
                      {{"Service", service.name},
                       {"IPAddress", "0.0.0.0"},
                       {"Port", std::to_string(service.port)}});
    }
    insertSeedRow(server, "ServicePorts",
                  {{"Service", "smtp"}, {"IPAddress", "127.0.0.1"}, {"Port", "587"}});
    update(server, "service-smtp", "Acl = '', MaxConnections = 200");
    update(server, "service-imap", "MaxConnections = 500");
    update(server, "service-http", "Acl = 'Office'");
}

void seedPolicies(ServerContext &server)
{
    const struct
    {
        const char *name, *value, *desc;
    } groups[] = {
            {"Trusted", "127.0.0.1", "Loop-back"},
            {"Trusted", "192.168.0.0/255.255.0.0", "Office network"},
            {"Blocked", "'spam.example'", "Known spam host"},
            {"Blocked", "10.0.0.1-10.0.0.50", "Compromised range"},
            {"Office", "=Trusted", "Everything trusted"},
            {"Office", "172.16.5.10", "VPN gateway"},
    };
    for (const auto &entry : groups)
        insertSeedRow(server, "IpAccessList",
                      {{"Name", entry.name}, {"Value", entry.value}, {"Desc", entry.desc}});
    insertSeedRow(server, "TimeIntervals",
                  {{"Name", "Office hours"},
                   {"Type", "0"},
                   {"Start", "28800"},
                   {"End", "61200"},
                   {"Days", "12345"},
                   {"Desc", "Weekdays 8 to 17"}});
    insertSeedRow(server, "TimeIntervals",
                  {{"Name", "Night"},
                   {"Type", "0"},
                   {"Start", "79200"},
                   {"End", "21600"},
                   {"Days", "1234567"},
                   {"Desc", "22 to 6"}});
    insertSeedRow(server, "TimeIntervals",
                  {{"Name", "Weekend"},
                   {"Type", "1"},
                   {"Start", "432000"},
                   {"End", "604799"},
                   {"Desc", "Saturday and Sunday"}});
    insertSeedRow(server, "TimeIntervals",
                  {{"Name", "Migration"},
                   {"Type", "2"},
                   {"Start", "1798761600"},
                   {"End", "1798848000"},
                   {"Desc", "Planned maintenance"},
                   {"Enabled", "0"}});
    update(server, "Smtp",
           "MaxMessageSize = 20480, EtrnTimeout = 30, VerifySenderDomain = 1, "
           "MaxRecipients = 100, MaxBadCommands = 10, MaxHops = 30");
    update(server, "SpamFilter",
           "AssassinEnabled = 1, CheckRelayedMessages = 0, ScoreThreshold = 5, ScoreBlock = 8, "
           "InsertSubjectPrefix = 1, SubjectPrefix = '[SPAM]', BounceIfBlocked = 0, "
           "AdminNotify = 'quarantine@example.com', BlacklistAcl = 'Blocked', "
           "WhitelistAcl = 'Trusted', BlacklistAction = 1, BlacklistScore = 5");
    insertSeedRow(server, "DnsBlacklists",
                  {{"Domain", "bl.spamlist.example"},
                   {"Description", "Spam sources"},
                   {"Action", "1"},
                   {"Score", "4"}});
    insertSeedRow(server, "DnsBlacklists",
                  {{"Domain", "dnsbl.blocklist.example"},
                   {"Description", "Open relays"},
                   {"Action", "0"},
                   {"AskDirectly", "1"}});
    insertSeedRow(server, "HeaderFilter",
                  {{"Order", "1"},
                   {"Header", "Subject"},
                   {"Type", "4"},
                   {"Content", "viagra"},
                   {"Action", "0"},
                   {"Description", "Pharmacy spam"}});
    insertSeedRow(server, "HeaderFilter",
                  {{"Order", "2"},
                   {"Header", "From"},
                   {"Type", "3"},
                   {"Content", "partner.example"},
                   {"Action", "1"},
                   {"Description", "Partner mail is never spam"}});
    insertSeedRow(server, "HeaderFilter",
                  {{"Order", "3"},
                   {"Header", "Message-ID"},
                   {"Type", "1"},
                   {"Action", "2"},
                   {"Score", "3"},
                   {"Description", "No message id"},
                   {"LastHitTimeStamp", std::to_string(ServerContext::now() - 86400 * 40)}});
    update(server, "SmtpRelay",
           "Enabled = 1, AllowAcl = 'Trusted', AllowAuth = 1, AllowPop3BeforeSmtp = 1, "
           "Pop3BeforeSmtpTimeout = 15");
    update(server, "SmtpSecurity",
           "MaxMessagesIP = 500, MaxConnectionsIP = 10, MaxFailedRCPTIP = 20, "
           "NoLimitAcl = 'Trusted'");
    update(server, "Backup",
           "Enabled = 1, BackupDir = '/backup/postvane', AdminNotify = 'admin@example.com', "
           "MaxFileSize = 2048, RotationLimit = 7, LastBackupStatus = 0");
    insertSeedRow(server, "BackupSchedule",
                  {{"Type", "0"}, {"Date", "Sunday"}, {"Time", "120"}, {"Description", "Full"}});
    insertSeedRow(
            server, "BackupSchedule",
            {{"Type", "1"}, {"Date", "Daily"}, {"Time", "180"}, {"Description", "Differential"}});
    update(server, "Archive", "ArchiveDir = '/archive/postvane'");
    update(server, "Administration",
           "NetEnabled = 1, AdminAcl = 'Trusted', WebNetEnabled = 1, WebAdminAcl = ''");
}

void seedDownloads(ServerContext &server)
{
    insertSeedRow(server, "Pop3",
                  {{"Server", "pop.provider.example"},
                   {"User", "office"},
                   {"Password", "NUL:provider"},
                   {"Description", "Old provider mailbox"},
                   {"Mbox", "{X-Envelope-To}"},
                   {"Port", "110"}});
    insertSeedRow(server, "Pop3",
                  {{"Server", "pop.isp.example"},
                   {"User", "alice.archer"},
                   {"Mbox", "alice@example.com"},
                   {"SslMode", "1"},
                   {"Port", "995"},
                   {"DropDuplicates", "1"},
                   {"Enabled", "0"}});
    insertSeedRow(server, "Sort", {{"To", "*@example.com"}, {"Account", "admin@example.com"}});
    insertSeedRow(server, "Sort",
                  {{"To", "orders@shop.example"},
                   {"Account", "bob@example.com"},
                   {"Description", "Shop orders"}});
    insertSeedRow(server, "Scheduler",
                  {{"TimeType", "0"}, {"Time", "15"}, {"Action", "3"}, {"Desc", "Queue and POP3"}});
    insertSeedRow(server, "Scheduler",
                  {{"TimeType", "1"},
                   {"Time", "360"},
                   {"TimeInt", "Office hours"},
                   {"Action", "4"},
                   {"Desc", "Morning ETRN"}});
    insertSeedRow(server, "Odmr",
                  {{"Server", "backup-mx.provider.example"},
                   {"Domain", "example.com;example.org"},
                   {"Auth", "1"},
                   {"User", "example"},
                   {"Password", "NUL:etrn"},
                   {"Description", "Backup MX"}});
}

void seedLogsAndStatus(ServerContext &server)
{
    for (const auto &name : LogStore::names()) {
        insertSeedRow(server, "Log",
                      {{"LogName", name},
                       {"StreamURL", "file:///var/log/postvane/" + name + ".log"},
                       {"RotateCount", "5"},
                       {"RotateFlags", "2"},
                       {"MaxSize", std::to_string(10 * 1024 * 1024)}});
    }
    insertSeedRow(server, "Log",
                  {{"LogName", "mail"},
                   {"StreamURL", "syslog://mail:info@127.0.0.1"},
                   {"StreamFlags", std::to_string(0x20000)}});
    insertSeedRow(server, "LogHighlighting",
                  {{"Id", "{3f2b8c1e-6d4a-4c55-9a0e-1b2c3d4e5f60}"},
                   {"Order", "1"},
                   {"Description", "Errors"},
                   {"Condition", "error"},
                   {"Color", "#ff0000"}});
    insertSeedRow(server, "LogHighlighting",
                  {{"Id", "{8a7b6c5d-4e3f-4a1b-8c9d-0e1f2a3b4c5d}"},
                   {"Order", "2"},
                   {"Description", "Logins"},
                   {"Condition", "LOGIN.*OK"},
                   {"IsRegularExpression", "1"},
                   {"Color", "#008000"}});
    const struct
    {
        int id;
        const char *desc;
        int parent;
    } events[] = {{1, "SMTP", 0},
                  {11, "Commands", 1},
                  {12, "Delivery", 1},
                  {2, "POP3 and IMAP", 0},
                  {21, "Logins", 2},
                  {22, "Folder access", 2},
                  {3, "Directory service", 0}};
    for (const auto &event : events)
        server.db.write("INSERT INTO _LogEvent VALUES ('debug', ?, ?, 1, ?)",
                        {Cell{int64_t(event.id)}, Cell{std::string(event.desc)},
                         Cell{int64_t(event.parent)}});
    const int64_t now = ServerContext::now();
    update(server, "Info",
           "StorageTotal = 500107862016, StorageOccupied = 123456789012, TimeZone = '+0100'");
    std::string counters;
    int index = 1;
    for (const auto &column : Schema::instance().table("Stats")->columns) {
        if (column.name == "TimeStamp")
            continue;
        counters += (counters.empty() ? "" : ", ") + quoteIdentifier(column.name) + " = "
                + std::to_string(index * 37 + (index % 7) * 1000);
        ++index;
    }
    update(server, "Stats", counters + ", TimeStamp = " + std::to_string(now - 3 * 86400));
    update(server, "Stats",
           "mtaSpamChecked = 4000, mtaSpamTagged = 300, mtaSpamBlocked = 120, "
           "MarkedAsJunk = 40, MarkedAsNotJunk = 12, mtaAntivirChecked = 5200, "
           "mtaAntivirVirusFound = 140, mtaAntivirAttachFound = 60");
    const struct
    {
        const char *id, *from, *to, *status;
        int size;
    } queue[] = {
            {"Q1001", "alice@example.com", "buyer@customer.example", "Deferred: 451 try later",
             18234},
            {"Q1002", "news@spam.example", "bob@example.com", "Waiting", 4021},
            {"Q1003", "erin@example.org", "donor@partner.example", "Connecting", 120044},
    };
    for (const auto &message : queue)
        server.db.write("INSERT INTO _Queue VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {Cell{std::string(message.id)}, Cell{now - 3600}, Cell{now + 600},
                         Cell{int64_t(message.size)}, Cell{std::string(message.from)},
                         Cell{std::string(message.to)}, Cell{std::string(message.status)}});
}

// A second list of the primary domain, so its page shows more than one.
void seedListsForTour(ServerContext &server)
{
    insertSeedRow(server, "MailingList",
                  {{"Name", "support-desk"},
                   {"Domain", "example.com"},
                   {"Description", "Customer support team"},
                   {"ReplyToType", "4"},
                   {"SubjectPrefix", "[support]"}});
    const struct
    {
        const char *kind, *email, *fullname;
    } members[] = {
            {"moderators", "alice@example.com", "Alice Archer"},
            {"members", "bob@example.com", "Bob Brewer"},
            {"members", "support@partner.example", "Partner Desk"},
    };
    for (const auto &member : members)
        server.db.write("INSERT INTO _MListMember VALUES ('support-desk', 'example.com', ?, ?, ?)",
                        {Cell{std::string(member.kind)}, Cell{std::string(member.email)},
                         Cell{std::string(member.fullname)}});
}

} // namespace

bool insertSeedRow(ServerContext &server, const std::string &tableName, Row values)
{
    const TableDef *table = Schema::instance().table(tableName);
    if (!table)
        return false;
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto &[name, text] : values)
        list.emplace_back(name, text);
    return insertValues(server, *table, list);
}

void seedDatabase(ServerContext &server)
{
    server.db.transaction([&] {
        seedSettingsRows(server);
        seedDomains(server);
        seedUsers(server);
        seedAddressing(server);
        seedServices(server);
        seedPolicies(server);
        seedDownloads(server);
        seedLogsAndStatus(server);
        seedListsForTour(server);
        return true;
    });
}

void applyStartOptions(ServerContext &server)
{
    const ServerOptions &options = server.options;
    const std::string version = std::to_string(options.version[0]) + "."
            + std::to_string(options.version[1]) + "." + std::to_string(options.version[2]);
    server.db.write("UPDATE Info SET Version = ?, OsCode = ?, StartTime = ?",
                    {Cell{version}, Cell{int64_t(options.osCode)}, Cell{server.startTime}});

    if (options.seedUsers > 0) {
        const int64_t existing = server.db.queryInteger(
                "SELECT count(*) FROM \"User\" WHERE Domain = 'big.example'");
        if (existing < options.seedUsers) {
            // The generated accounts have no console access (Rights 0) and may be
            // hundreds of thousands: they share one hash so seeding stays quick.
            const std::string secret = hashPassword("secret");
            server.db.transaction([&] {
                if (!server.db.queryInteger("SELECT count(*) FROM Domain WHERE Domain = "
                                            "'big.example'"))
                    insertSeedRow(server, "Domain",
                                  {{"Domain", "big.example"},
                                   {"Type", "1"},
                                   {"Description", "Generated large domain"}});
                for (uint32_t i = static_cast<uint32_t>(existing); i < options.seedUsers; ++i) {
                    char name[32];
                    std::snprintf(name, sizeof name, "user%06u", i + 1);
                    insertSeedRow(server, "User",
                                  {{"Name", name},
                                   {"Domain", "big.example"},
                                   {"Fullname", "Generated User " + std::to_string(i + 1)},
                                   {"Password", secret},
                                   {"Rights", "0"},
                                   {"Qstorage", std::to_string(102400 * (1 + i % 10))}});
                }
                return true;
            });
        }
    }
    if (options.seedLogLines > 0) {
        std::string canonical;
        const int mail = server.logs.id("mail", &canonical);
        if (server.logs.count(mail) == 0) {
            LogLineGenerator generator(12345);
            const int64_t start = ServerContext::now() - static_cast<int64_t>(options.seedLogLines);
            std::vector<std::string> batch;
            batch.reserve(8192);
            for (uint64_t line = 0; line < options.seedLogLines; ++line) {
                batch.push_back(generator.line("mail", start + static_cast<int64_t>(line)));
                if (batch.size() == 8192) {
                    server.logs.append(mail, batch);
                    batch.clear();
                }
            }
            server.logs.append(mail, batch);
        }
    }
    if (options.seedQueue > 0) {
        const int64_t existing
                = server.db.queryInteger("SELECT count(*) FROM _Queue WHERE id LIKE 'G%'");
        const int64_t now = ServerContext::now();
        server.db.transaction([&] {
            for (int64_t i = existing; i < int64_t(options.seedQueue); ++i) {
                char id[32];
                std::snprintf(id, sizeof id, "G%07lld", static_cast<long long>(i + 1));
                const std::string sender = "sender" + std::to_string(i % 97) + "@example.com";
                const std::string recipient = "rcpt" + std::to_string(i) + "@remote.example";
                server.db.write("INSERT OR IGNORE INTO _Queue VALUES (?, ?, ?, ?, ?, ?, ?)",
                                {Cell{std::string(id)}, Cell{now - 60 * (i % 5000)},
                                 Cell{now + 60 * (i % 720)},
                                 Cell{int64_t(1000 + (i * 7919) % 500000)}, Cell{sender},
                                 Cell{recipient}, Cell{std::string("Deferred: 451 try later")}});
            }
            return true;
        });
    }
    if (options.seedAliases > 0) {
        const int64_t existing = server.db.queryInteger(
                "SELECT count(*) FROM Alias WHERE Domain = 'example.com' AND Lhs LIKE 'gen%'");
        server.db.transaction([&] {
            for (int64_t i = existing; i < int64_t(options.seedAliases); ++i) {
                char lhs[32];
                std::snprintf(lhs, sizeof lhs, "gen%07lld", static_cast<long long>(i + 1));
                server.db.write("INSERT OR IGNORE INTO Alias (Lhs, Domain, Rhs, Description) "
                                "VALUES (?, 'example.com', ?, ?)",
                                {Cell{std::string(lhs)},
                                 Cell{"rcpt" + std::to_string(i) + "@remote.example"},
                                 Cell{"Generated alias " + std::to_string(i + 1)}});
            }
            return true;
        });
    }
    if (options.seedListMembers > 0) {
        insertSeedRow(server, "MailingList",
                      {{"Name", "bulk"},
                       {"Domain", "example.com"},
                       {"Description", "Generated members"}});
        server.db.transaction([&] {
            for (int64_t i = 0; i < int64_t(options.seedListMembers); ++i)
                server.db.write("INSERT OR IGNORE INTO _MListMember VALUES ('bulk', "
                                "'example.com', 'members', ?, ?)",
                                {Cell{"member" + std::to_string(i) + "@remote.example"},
                                 Cell{"Member " + std::to_string(i)}});
            return true;
        });
    }
}

} // namespace postvane::devserver
