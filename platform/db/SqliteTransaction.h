#pragma once

class SqliteConnection;

// An explicit transaction on a connection: begun when made, rolled back
// when it goes out of scope without Commit, so a failure halfway leaves the
// file as it was.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

  private:
    SqliteConnection& connection_;
    bool open_ = true;
};
