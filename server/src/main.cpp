// zorvane-server: the game's online service. See server/README.md and server/API.md.

#include "Api.h"
#include "HttpServer.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "StorageFactory.h"
#include "SystemClock.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

using namespace zv::server;

int main(int argc, char** argv) {
    std::string error;
    auto options = ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "zorvane-server: %s\n%s", error.c_str(), ServerOptions::usage().c_str());
        // Exit code 2 means a bad command line or a log that cannot be opened; 1 means the
        // database or the socket failed.
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::usage().c_str(), stdout);
        return 0;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server: every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits its creator's mask, so this comes before the threads are started
    // below. A thread without the block could take the signal, and its default action would end
    // the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<ServerLog> log;
    try {
        log = std::make_unique<ServerLog>(options->logFile, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvane-server: cannot open the log %s: %s\n", options->logFile.c_str(), e.what());
        return 2;
    }
    std::unique_ptr<Storage> storage;
    try {
        storage = StorageFactory::open(options->db, options->dbPool);
    } catch (const StorageError& e) {
        log->warn(std::string("cannot open the database: ") + e.what());
        return 1;
    }
    SystemClock clock;
    // Locals are destroyed in reverse order: http goes before api, and api before the clock,
    // storage and log passed to it.
    Api api(*storage, clock, log.get(), options->api);
    HttpServer http(api, log.get(), options->trustProxy);
    http.setWorkerThreads(options->threads);
    if (!http.bind(options->host, options->port)) {
        log->warn("cannot listen on " + options->host + ":" + std::to_string(options->port));
        return 1;
    }
    log->info("zorvane-server: " + storage->engine() + " database, listening on http://" + options->host + ":" +
              std::to_string(http.port()));
    log->flush();

    std::thread stopper([&] {
        int signal = 0;
        // Takes a blocked signal as a plain return value, so stop() runs in an ordinary thread and
        // not in a signal handler.
        sigwait(&stopSignals, &signal);
        http.stop();
    });
    bool served = http.serve();
    // serve() also ends without a signal when the socket fails: wake the stopper then.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The join comes after pthread_kill so that the handle is still valid even when a real signal
    // has already ended the thread. It also has to finish before http is destroyed, since the
    // thread holds a reference to it.
    stopper.join();
    log->info("zorvane-server: stopped");
    return served ? 0 : 1;
}
