-- The mailbox; every text in both languages.
CREATE TABLE mails (
    mail_id     INTEGER PRIMARY KEY,
    user_id     TEXT NOT NULL REFERENCES accounts (user_id),
    type        TEXT NOT NULL,
    subject     TEXT NOT NULL,
    body        TEXT NOT NULL,
    kor_type    TEXT NOT NULL,
    kor_subject TEXT NOT NULL,
    kor_body    TEXT NOT NULL,
    sent_at     TEXT NOT NULL,
    is_read     INTEGER NOT NULL DEFAULT 0,
    deleted     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX mails_by_user ON mails (user_id, deleted, mail_id);

-- Deposit and withdrawal requests, for an operator to answer. A withdrawal's amount is held
-- (ledger key "withdrawal:<request id>") until the answer; a refusal gives it back.
CREATE TABLE money_requests (
    request_id  INTEGER PRIMARY KEY,
    user_id     TEXT NOT NULL REFERENCES accounts (user_id),
    kind        TEXT NOT NULL,   -- deposit, withdrawal
    amount      INTEGER NOT NULL CHECK (amount > 0),
    holder      TEXT NOT NULL,
    bank_name   TEXT NOT NULL,
    account_no  TEXT NOT NULL,
    mobile      TEXT NOT NULL,
    state       TEXT NOT NULL DEFAULT 'pending',  -- pending, approved, rejected
    note        TEXT NOT NULL DEFAULT '',
    created_at  TEXT NOT NULL,
    answered_at TEXT
);
CREATE INDEX money_requests_by_user ON money_requests (user_id, request_id);
CREATE INDEX money_requests_by_state ON money_requests (state, request_id);
