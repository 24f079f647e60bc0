-- wrk's script for `make load` (scripts/server-load): every connection plays many players, half its
-- requests posting a rising score (each one a write, since it beats the player's best) and half reading
-- a board: the top 100 or the ten around the player.
--   wrk -c64 -d30s --latency -s scores-and-boards.lua http://127.0.0.1:PORT -- TOKEN_FILE
-- done() prints one JSON line for the script to read: requests a second, p50 and p99 in ms, errors.

local threads = {}

-- Every thread gets its index and the number of threads before any of them starts.
function setup(thread)
  table.insert(threads, thread)
  thread:set("thread_index", #threads - 1)
  for _, t in ipairs(threads) do t:set("thread_count", #threads) end
end

local mine = {}    -- this thread's players' tokens: no two threads post for the same player
local scores = {}
local turn = 0

function init(args)
  local i = 0
  for line in io.lines(args[1]) do
    if line ~= "" then
      if i % thread_count == thread_index then table.insert(mine, line) end
      i = i + 1
    end
  end
  for j = 1, #mine do scores[j] = 1000 end
end

local POST = "/v1/leaderboards/normal/scores"
local TOP = "/v1/leaderboards/normal/top?count=100"
local AROUND = "/v1/leaderboards/normal/around?count=10"

function request()
  turn = turn + 1
  local i = turn % #mine + 1
  local headers = { ["Authorization"] = "Bearer " .. mine[i], ["Content-Type"] = "application/json" }
  local kind = turn % 4
  if kind < 2 then
    scores[i] = scores[i] + 1
    return wrk.format("POST", POST, headers, '{"value":' .. scores[i] .. ',"runMs":3600000}')
  elseif kind == 2 then
    return wrk.format("GET", TOP, headers)
  end
  return wrk.format("GET", AROUND, headers)
end

function done(summary, latency, requests)
  local e = summary.errors
  io.write(string.format(
    '{"requests":%d,"seconds":%.3f,"rps":%.1f,"p50_ms":%.3f,"p99_ms":%.3f,"max_ms":%.3f,"errors":%d,' ..
    '"connect":%d,"read":%d,"write":%d,"status":%d,"timeout":%d}\n',
    summary.requests, summary.duration / 1e6, summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000,
    e.connect + e.read + e.write + e.status + e.timeout, e.connect, e.read, e.write, e.status, e.timeout))
end
