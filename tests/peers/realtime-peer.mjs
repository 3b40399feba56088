// A third-party peer of the realtime service, written only from
// realtime/protocol/README.md: it joins a plugin room that a C++ client created, greets
// the others through the plugin's broadcast (clients of a plugin room speak to the plugin
// alone), waits for the C++ client's answer relayed to it, asks the plugin for an echo,
// leaves and closes.
//
//   node realtime-peer.mjs <port> <room> [gameVersion]
//
// Writes one JSON line per step to stdout and exits 0 when every step worked, 1 otherwise.
import WebSocket from 'ws';

const [port, room, gameVersion = '1.0'] = process.argv.slice(2);
if (!port || !room) {
  console.error('usage: node realtime-peer.mjs <port> <room> [gameVersion]');
  process.exit(2);
}

const report = (step, details = {}) => console.log(JSON.stringify({ step, ...details }));
const fail = (why) => {
  report('failed', { why });
  process.exit(1);
};
setTimeout(() => fail('timed out'), 8000).unref();

let finished = false;
const socket = new WebSocket(`ws://127.0.0.1:${port}/`);
let nextId = 1;
const send = (op, fields = {}) => {
  const message = { op, id: nextId++, ...fields };
  socket.send(JSON.stringify(message));
  return message.id;
};

// Resolves with the first message that `accept` takes.
const waiting = [];
const next = (accept) => new Promise((resolve) => waiting.push({ accept, resolve }));
socket.on('message', (data) => {
  const message = JSON.parse(data.toString());
  if (message.op === 'error') report('error', { code: message.code, message: message.message });
  const index = waiting.findIndex((w) => w.accept(message));
  if (index >= 0) waiting.splice(index, 1)[0].resolve(message);
});
socket.on('error', (error) => fail(`socket error: ${error.message}`));

socket.on('open', async () => {
  send('hello', { gameVersion });
  const welcome = await next((m) => m.op === 'welcome');
  report('welcome', { serverKind: welcome.serverKind });

  send('setPlayerProperties', { properties: { profile: JSON.stringify({ UserId: 'node-peer' }) } });
  await next((m) => m.op === 'playerPropertiesChanged' && m.actor === 0);

  send('joinRoom', { room });
  const joined = await next((m) => m.op === 'joinedRoom' || m.op === 'joinRoomFailed');
  if (joined.op !== 'joinedRoom') fail(`join failed: ${joined.message}`);
  report('joined', { actor: joined.actor, serverKind: joined.serverKind, actors: joined.actors.length });

  const answer = next((m) => m.op === 'event' && m.code === 202 && m.sender === 0 && m.content.code === 8);
  send('raiseEvent', { code: 201, content: 'hello from node', targetActors: [0] });
  const reply = await answer;
  report('got', { sender: reply.content.sender, content: reply.content.content });

  const echo = next((m) => m.op === 'event' && m.code === 200 && m.sender === 0);
  send('raiseEvent', { code: 200, content: { peer: 'node' }, targetActors: [0], reliable: false, encrypt: true });
  const echoed = await echo;
  report('echo', { content: echoed.content });

  send('leaveRoom');
  const left = await next((m) => m.op === 'leftRoom');
  report('left', { serverKind: left.serverKind });
  finished = true;
  socket.close(1000);
});
socket.on('close', () => {
  if (!finished) fail('the server closed the connection');
  report('closed');
  process.exit(0);
});
