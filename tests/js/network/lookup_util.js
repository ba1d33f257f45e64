// What the lookup tests start by a name and record: a request (its
// onreadystatechange calls as [readyState, status], r.text once it ended),
// a socket (its events; it closes once open) and a remote image (its
// callbacks' answers).
function get(url, timeout) {
  const r = { x: new XMLHttpRequest(), calls: [] };
  r.x.onreadystatechange = () => {
    r.calls.push([r.x.readyState, r.x.status]);
    if (r.x.readyState === 4) r.text = r.x.responseText;
  };
  if (timeout) r.x.timeout = timeout;
  r.x.open('GET', url);
  r.x.send();
  return r;
}

function socket(url) {
  const s = { events: [], ws: new WebSocket(url) };
  s.ws.onopen = () => { s.events.push('open'); s.ws.close(); };
  s.ws.onerror = () => s.events.push('error');
  s.ws.onclose = () => s.events.push('close');
  return s;
}

function image(url) {
  const m = { calls: [] };
  jsb.loadRemoteImg(url, (ok) => m.calls.push(ok));
  return m;
}
