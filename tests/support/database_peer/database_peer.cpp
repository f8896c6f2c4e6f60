// Another program on a database file, for the tests of sharing one: the SQLCipher library used
// as any program uses it (its own file layer, a busy time-out), driven line by line. Each command
// on standard input is answered on standard output, so that a test moves in step with it:
//
//   key <password>   the key for the next open (never on the command line)  -> "ok"
//   open             open the file given as the argument and read it        -> "opened" | "error:
//   ..." exec <sql>       run statements                                         -> "ok" | "error:
//   ..." query <sql>      one line "row <v1>|<v2>|..." per row (NULL as "<null>"), then "end" hold
//   begin a write transaction and keep it                  -> "holding" | "error: ..." release
//   commit it                                              -> "released" | "error: ..." close close
//   the file (the last one out tidies the log away)  -> "closed"
// End of input closes the file and ends the program.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <iostream>
#include <string>

namespace {

sqlite3* db = nullptr;
std::string key;

void answer(const std::string& line) {
    std::cout << line << '\n' << std::flush;
}

void answerError() {
    answer("error: " + std::string(db ? sqlite3_errmsg(db) : "not open"));
}

bool exec(const std::string& sql) {
    return db && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void query(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        answerError();
        return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row = "row ";
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row += (i ? "|" : "") +
                   (text ? std::string(reinterpret_cast<const char*>(text)) : "<null>");
        }
        answer(row);
    }
    sqlite3_finalize(statement);
    answer("end");
}

void open(const char* path) {
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(db, key.data(), int(key.size())) != SQLITE_OK ||
        sqlite3_busy_timeout(db, 10000) != SQLITE_OK ||
        !exec("SELECT count(*) FROM sqlite_master")) {
        answerError();
        sqlite3_close(db);
        db = nullptr;
        return;
    }
    answer("opened");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: database_peer <database file>\n";
        return 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string::size_type space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string rest =
            space == std::string::npos ? std::string() : line.substr(space + 1);
        if (command == "key") {
            key = rest;
            answer("ok");
        } else if (command == "open") {
            open(argv[1]);
        } else if (command == "exec") {
            exec(rest) ? answer("ok") : answerError();
        } else if (command == "query") {
            query(rest);
        } else if (command == "hold") {
            exec("BEGIN IMMEDIATE") ? answer("holding") : answerError();
        } else if (command == "release") {
            exec("COMMIT") ? answer("released") : answerError();
        } else if (command == "close") {
            sqlite3_close(db);
            db = nullptr;
            answer("closed");
        } else {
            answer("error: unknown command " + command);
        }
    }
    sqlite3_close(db);
    return 0;
}
