-- The leagues and their tables, as the lobby lists them and the table server plays them.
CREATE TABLE leagues (
    league_key TEXT PRIMARY KEY,
    position   INTEGER NOT NULL
);

CREATE TABLE game_tables (
    table_id        TEXT PRIMARY KEY,
    league_key      TEXT NOT NULL REFERENCES leagues (league_key),
    position        INTEGER NOT NULL,
    table_name      TEXT NOT NULL,
    game_mode       TEXT NOT NULL,
    min_blind       INTEGER NOT NULL,
    max_blind       INTEGER NOT NULL,
    min_buy_in      INTEGER NOT NULL,
    max_buy_in      INTEGER NOT NULL,
    chip_values     TEXT NOT NULL,     -- "100,500,1000,2000,5000", in button order
    betting_seconds INTEGER NOT NULL,
    bots            INTEGER NOT NULL,
    player_ttl_seconds INTEGER NOT NULL,
    room_ttl_seconds   INTEGER NOT NULL
);
CREATE INDEX game_tables_by_league ON game_tables (league_key, position);

-- Where each player sits now, from the table server's seat reports.
CREATE TABLE seats (
    user_id   TEXT PRIMARY KEY REFERENCES accounts (user_id),
    table_id  TEXT NOT NULL REFERENCES game_tables (table_id),
    room_name TEXT NOT NULL,
    seat      INTEGER NOT NULL,
    taken_at  TEXT NOT NULL
);
CREATE INDEX seats_by_table ON seats (table_id);

-- Chips held for bets until the hand settles or the bet is cleared.
CREATE TABLE bets (
    bet_id     TEXT PRIMARY KEY,
    user_id    TEXT NOT NULL REFERENCES accounts (user_id),
    table_id   TEXT NOT NULL,
    area       TEXT NOT NULL,
    amount     INTEGER NOT NULL CHECK (amount > 0),
    state      TEXT NOT NULL DEFAULT 'open',  -- open, released, settled
    created_at TEXT NOT NULL
);
CREATE INDEX bets_by_user ON bets (user_id, state);

-- Each seat's part of each settled hand: the career history and the statistics.
CREATE TABLE played_hands (
    shoe_id    TEXT NOT NULL,
    hand       INTEGER NOT NULL,
    seat       INTEGER NOT NULL,
    user_id    TEXT NOT NULL REFERENCES accounts (user_id),
    table_id   TEXT NOT NULL,
    areas      TEXT NOT NULL,   -- the areas bet on, "BANKER,TIE"
    staked     INTEGER NOT NULL,
    returned   INTEGER NOT NULL,
    result     TEXT NOT NULL,
    settled_at TEXT NOT NULL,
    PRIMARY KEY (shoe_id, hand, seat)
);
CREATE INDEX played_hands_by_user ON played_hands (user_id, settled_at);

-- What the statistics of the profile and the ranking read; kept with each settlement.
ALTER TABLE accounts ADD COLUMN level INTEGER NOT NULL DEFAULT 1;
ALTER TABLE accounts ADD COLUMN wagered INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN hands_won INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN hands_lost INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN accumulated INTEGER NOT NULL DEFAULT 0;  -- net winnings at the tables

-- Every shoe dealt: its commitment when it opens, its reveal once it is over.
CREATE TABLE shoes (
    shoe_id     TEXT PRIMARY KEY,
    table_id    TEXT NOT NULL,
    commitment  TEXT NOT NULL,
    reveal      TEXT NOT NULL DEFAULT '',
    recorded_at TEXT NOT NULL,
    revealed_at TEXT
);

-- The levels, by chips wagered in all.
CREATE TABLE levels (
    level   INTEGER PRIMARY KEY,
    wagered INTEGER NOT NULL,
    bonus   INTEGER NOT NULL
);

-- Levels a player has reached; a level's bonus is collected once (ledger key
-- "level:<user>:<level id>"), at the table or in the lobby.
CREATE TABLE reached_levels (
    user_id    TEXT NOT NULL REFERENCES accounts (user_id),
    level      INTEGER NOT NULL,
    previous   INTEGER NOT NULL,
    reached_at TEXT NOT NULL,
    collected  INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, level)
);
