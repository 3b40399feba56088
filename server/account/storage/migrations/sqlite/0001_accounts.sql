-- Accounts and their chips. The chips column follows the ledger: it changes only in the
-- transaction that writes the entry, and an audit compares the two.
CREATE TABLE accounts (
    user_id          TEXT PRIMARY KEY,
    user_name        TEXT NOT NULL,
    user_name_key    TEXT NOT NULL UNIQUE,   -- the login name folded to lower case
    nick_name        TEXT NOT NULL,
    mobile_no        TEXT NOT NULL,
    affiliation_code TEXT NOT NULL DEFAULT '',
    picture          TEXT NOT NULL DEFAULT '1',
    bank_holder      TEXT NOT NULL DEFAULT '',
    bank_name        TEXT NOT NULL DEFAULT '',
    bank_account_no  TEXT NOT NULL DEFAULT '',
    password_hash    TEXT NOT NULL,
    device_hash      TEXT NOT NULL DEFAULT '',  -- keyed hash of the device bound last
    device_type      TEXT NOT NULL DEFAULT '',
    chips            INTEGER NOT NULL DEFAULT 0 CHECK (chips >= 0),
    created_at       TEXT NOT NULL
);

-- Every change of chips. The idempotency key says what the change is for (a bet, a seat of
-- a hand, a day's reward...): a repeat of the same change finds its key and changes nothing.
CREATE TABLE ledger_entries (
    entry_id        INTEGER PRIMARY KEY,
    user_id         TEXT NOT NULL REFERENCES accounts (user_id),
    kind            TEXT NOT NULL,
    amount          INTEGER NOT NULL,
    reason          TEXT NOT NULL,
    idempotency_key TEXT NOT NULL UNIQUE,
    created_at      TEXT NOT NULL
);
CREATE INDEX ledger_entries_by_user ON ledger_entries (user_id, entry_id);

-- Small facts of the service: the operator's maintenance notice, which content files were
-- seeded, the keys made on first start.
CREATE TABLE service_state (
    name  TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- Requests for help with a forgotten password, for an operator to answer. Only numbers of
-- the right form are filed; nothing here tells whether the number has an account.
CREATE TABLE recovery_requests (
    request_id  INTEGER PRIMARY KEY,
    mobile_no   TEXT NOT NULL,
    state       TEXT NOT NULL DEFAULT 'pending',  -- pending, answered
    note        TEXT NOT NULL DEFAULT '',
    created_at  TEXT NOT NULL,
    answered_at TEXT
);
