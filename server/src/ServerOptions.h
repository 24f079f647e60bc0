#pragma once
// zorvane-server's command line.

#include "ApiSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace zv::server {

struct ServerOptions {
    std::string db;                      // a database URL (StorageFactory)
    int dbPool = 8;                      // connections a PostgreSQL engine keeps
    int threads = 64;                    // threads serving connections, one per open connection
    std::string host = "127.0.0.1";
    int port = 8270;                     // 0: any free port (printed at start)
    std::string logFile;                 // empty: stderr only
    bool trustProxy = false;
    ApiSettings api;
    bool help = false;

    // The options of args (without the program's name); nullopt with *error set for a bad command line.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string* error);
    static std::string usage();
};

}  // namespace zv::server
