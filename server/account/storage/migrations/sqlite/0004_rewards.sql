-- The daily login rewards (a streak of consecutive days, back to day 1 after the last) and
-- the daily missions; a claim is a ledger entry keyed by user, reward and calendar day.
CREATE TABLE login_rewards (
    reward_id TEXT PRIMARY KEY,
    day       INTEGER NOT NULL UNIQUE,
    reward    TEXT NOT NULL,
    chips     INTEGER NOT NULL,
    pic_url   TEXT NOT NULL
);

CREATE TABLE missions (
    mission_id TEXT PRIMARY KEY,
    position   INTEGER NOT NULL,
    reward     TEXT NOT NULL,
    hands      INTEGER NOT NULL,
    chips      INTEGER NOT NULL,
    pic_url    TEXT NOT NULL
);

CREATE TABLE login_streaks (
    user_id     TEXT PRIMARY KEY REFERENCES accounts (user_id),
    last_day    TEXT NOT NULL,    -- the calendar day of the last claim
    streak_day  INTEGER NOT NULL  -- the day of the streak claimed then
);

-- Items kept for a player; receiving one credits its price (ledger key "storage:<id>").
CREATE TABLE storage_items (
    storage_id    INTEGER PRIMARY KEY,
    user_id       TEXT NOT NULL REFERENCES accounts (user_id),
    item_name     TEXT NOT NULL,
    deposit_bonus TEXT NOT NULL,
    price         INTEGER NOT NULL,
    expires_at    TEXT NOT NULL,
    received      INTEGER NOT NULL DEFAULT 0,
    removed       INTEGER NOT NULL DEFAULT 0,
    created_at    TEXT NOT NULL
);
CREATE INDEX storage_items_by_user ON storage_items (user_id, removed, storage_id);

CREATE TABLE shop_offers (
    type_id     TEXT PRIMARY KEY,
    position    INTEGER NOT NULL,
    type        TEXT NOT NULL,
    sub_type    TEXT NOT NULL,
    pic_url     TEXT NOT NULL,
    description TEXT NOT NULL,
    cost_cents  INTEGER NOT NULL,
    coin        TEXT NOT NULL
);
